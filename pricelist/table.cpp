#include "table.h"

#include "errors.h"
#include "log.h"
#include "tableengine.h"
#include "tableworker.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

bool TableField::acceptsChar(QChar c) const
{
    if (kind == Text || kind == Any || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
        c == QLatin1Char('-'))
        return true;
    return kind != Integer && (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E'));
}

QVariant TableField::fromText(const QString &text) const
{
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    if (const qint64 number = text.toLongLong(&ok); ok && (kind == Integer || kind == Numeric))
        return QVariant(number);
    if (const double real = text.toDouble(&ok); ok && (kind == Real || kind == Numeric))
        return QVariant(real);
    return QVariant(text);
}

QString TableField::text(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

Table::Table(QObject *parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &Table::deadlinePassed);
}

Table::~Table()
{
    // A change not yet written is discarded; nobody is told any more.
    const QSignalBlocker blocker(this);
    close();
    stopThread();
}

void Table::setEngine(std::unique_ptr<TableEngine> engine)
{
    close();
    stopThread();
    m_engine = std::move(engine);
    if (m_engine) {
        m_deadlineMs = m_engine->deadlineMs();
        m_databaseName = m_engine->description();
    }
}

void Table::stopThread()
{
    if (m_channel) {
        m_channel->forget();
        // A wait on a silent server ends at once, so that the thread can end.
        if (m_request || m_given)
            m_channel->cut();
    }
    m_thread.reset();
    m_channel.reset();
    m_deadline.stop();
    m_request = 0;
    m_given = 0;
    m_job.reset();
    m_jobSent = false;
    m_opening = false;
}

int Table::findField(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Table::value(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= m_fields.size())
        return QVariant();
    if (row == m_current && editing())
        return m_buffer.value(field);
    return m_values[size_t(row * m_width + field)];
}

Table::Row Table::rowAt(int row) const
{
    const auto first = m_values.begin() + row * m_width;
    return Row(first, first + m_width);
}

void Table::storeRow(int row, const Row &values)
{
    std::copy(values.begin(), values.end(), m_values.begin() + row * m_width);
}

void Table::checkActive() const
{
    if (!isActive())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Table::checkCanModify() const
{
    if (!m_canModify)
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

// ---- opening and closing -------------------------------------------------------------------

void Table::open()
{
    if (isActive() || m_opening)
        return;
    if (!m_thread) {
        if (!m_engine)
            throw EDatabaseError(QStringLiteral("The table has no database"));
        m_channel = std::make_shared<TableChannel>(this);
        m_thread = std::make_unique<TableThread>(std::move(m_engine), m_tableName, m_channel);
    }
    m_opening = true;
    const int request = m_request = ++m_requests;
    m_deadline.start(m_deadlineMs);
    const std::shared_ptr<TableChannel> channel = m_channel;
    m_thread->run([this, request, channel](TableConnection &connection) {
        auto layout = std::make_shared<TableLayout>();
        auto values = std::make_shared<std::vector<QVariant>>();
        QString error;
        try {
            *layout = connection.open(
                *values, [this, request, channel] { channel->answer([this, request] { heard(request); }); });
        } catch (const Exception &e) {
            error = e.message();
        }
        channel->answer(
            [this, request, error, layout, values] { openAnswered(request, error, layout.get(), values.get()); });
    });
}

void Table::heard(int request)
{
    // The database still answers: the deadline counts from its last word.
    if (request == m_request)
        m_deadline.start(m_deadlineMs);
}

void Table::openAnswered(int request, const QString &error, const TableLayout *layout, std::vector<QVariant> *values)
{
    if (request != m_request) {
        // An opening given up: the table stays closed, and the connection goes.
        --m_given;
        if (m_thread)
            m_thread->run([](TableConnection &connection) { connection.close(); });
        if (m_given == 0 && m_job && !m_jobSent)
            sendWrite();
        return;
    }
    m_request = 0;
    m_deadline.stop();
    m_opening = false;
    if (!error.isEmpty()) {
        emit openFailed(error);
        return;
    }
    m_fields = layout->fields;
    m_keyColumn = layout->keyColumn;
    m_width = layout->width;
    m_canModify = layout->canModify;
    m_state = Browse;
    m_current = -1;
    emit fieldsChanged();
    if (!values->empty()) {
        const int last = int(values->size()) / m_width - 1;
        emit rowsAboutToBeInserted(0, last);
        m_values.swap(*values);
        m_current = 0;
        emit rowsInserted(0, last);
    }
    emit currentChanged();
    emit opened();
}

void Table::close()
{
    if (m_opening) {
        m_opening = false;
        if (m_request) {
            m_request = 0;
            ++m_given;
            m_deadline.stop();
        }
    }
    if (!isActive())
        return;
    if (m_job) {
        if (m_jobSent)
            ++m_given;
        m_job.reset();
        m_jobSent = false;
        m_request = 0;
        m_deadline.stop();
        emit busyChanged(false);
    }
    m_buffer.clear();
    m_changed.clear();
    if (!isEmpty()) {
        const int last = recordCount() - 1;
        emit rowsAboutToBeRemoved(0, last);
        m_values.clear();
        m_current = -1;
        emit rowsRemoved(0, last);
    }
    m_state = Inactive;
    m_fields.clear();
    m_canModify = false;
    if (m_thread)
        m_thread->run([](TableConnection &connection) { connection.close(); });
    emit fieldsChanged();
    emit currentChanged();
}

// ---- the rows ------------------------------------------------------------------------------

void Table::edit()
{
    checkActive();
    if (editing() || isBusy())
        return;
    checkCanModify();
    if (isEmpty()) {
        insert();
        return;
    }
    m_buffer = rowAt(m_current);
    m_changed = QVector<bool>(m_fields.size(), false);
    m_state = Edit;
    ++m_session;
    emit currentChanged();
    emit rowChanged(m_current);
}

bool Table::insert(bool atEnd)
{
    checkActive();
    checkCanModify();
    if (isBusy() || !checkBrowseMode())
        return false;
    const int at = atEnd ? recordCount() : std::max(m_current, 0);
    emit rowsAboutToBeInserted(at, at);
    m_values.insert(m_values.begin() + at * m_width, size_t(m_width), QVariant());
    m_buffer = Row(m_width);
    m_changed = QVector<bool>(m_fields.size(), false);
    m_current = at;
    m_state = Insert;
    ++m_session;
    emit rowsInserted(at, at);
    emit currentChanged();
    return true;
}

void Table::setText(int field, const QString &text)
{
    checkActive();
    if (!editing())
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (field < 0 || field >= m_fields.size())
        throw EDatabaseError(QStringLiteral("Field index out of range"));
    if (m_fields[field].readOnly)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_fields[field].name));
    if (isBusy())
        return; // the row is being written as it was
    m_buffer[field] = m_fields[field].fromText(text);
    m_changed[field] = true;
    emit rowChanged(m_current);
}

bool Table::checkBrowseMode()
{
    if (!editing())
        return true;
    if (modified()) {
        post();
        return false;
    }
    cancel();
    return true;
}

bool Table::moveTo(int row)
{
    checkActive();
    if (isBusy())
        return false;
    // An untouched new row goes; the rows after it close up.
    if (m_state == Insert && !modified() && row > m_current)
        --row;
    if (!checkBrowseMode())
        return false;
    const int target = isEmpty() ? -1 : std::clamp(row, 0, recordCount() - 1);
    if (target != m_current) {
        m_current = target;
        emit currentChanged();
    }
    return true;
}

bool Table::post()
{
    checkActive();
    if (!editing() || isBusy())
        return false;
    if (m_state == Edit && !modified()) {
        endEdit();
        return false;
    }
    auto job = std::make_shared<RowWrite>();
    job->kind = m_state == Edit ? RowWrite::Update : RowWrite::Insert;
    job->old = rowAt(m_current);
    job->buffer = m_buffer;
    job->changed = m_changed;
    startWrite(job);
    return true;
}

void Table::endEdit()
{
    m_buffer.clear();
    m_changed.clear();
    m_state = Browse;
    emit rowChanged(m_current);
    emit currentChanged();
}

void Table::cancel()
{
    if (isBusy())
        return;
    if (m_state == Edit)
        endEdit();
    else if (m_state == Insert)
        dropCurrentRow();
}

bool Table::remove()
{
    checkActive();
    if (isBusy())
        return false;
    if (m_state == Insert) {
        cancel();
        return false;
    }
    if (isEmpty())
        return false;
    checkCanModify();
    auto job = std::make_shared<RowWrite>();
    job->kind = RowWrite::Delete;
    job->old = rowAt(m_current);
    startWrite(job);
    return true;
}

void Table::dropCurrentRow()
{
    const int at = m_current;
    emit rowsAboutToBeRemoved(at, at);
    const auto first = m_values.begin() + at * m_width;
    m_values.erase(first, first + m_width);
    m_buffer.clear();
    m_changed.clear();
    m_state = Browse;
    m_current = isEmpty() ? -1 : std::min(at, recordCount() - 1);
    emit rowsRemoved(at, at);
    emit currentChanged();
}

// ---- writing -------------------------------------------------------------------------------

void Table::startWrite(std::shared_ptr<RowWrite> job)
{
    job->session = m_session;
    m_job = std::move(job);
    m_jobSent = false;
    m_request = ++m_requests;
    m_deadline.start(m_deadlineMs);
    emit busyChanged(true);
    // After a write given up, the next waits for its answer: it may have landed after all.
    if (m_given == 0)
        sendWrite();
}

void Table::sendWrite()
{
    m_jobSent = true;
    const int request = m_request;
    const std::shared_ptr<RowWrite> job = m_job;
    const std::shared_ptr<TableChannel> channel = m_channel;
    m_thread->run([this, request, job, channel](TableConnection &connection) {
        connection.write(*job);
        channel->answer([this, request, job] { writeAnswered(request, job); });
    });
}

namespace {

QString writeName(const RowWrite &job)
{
    switch (job.kind) {
    case RowWrite::Update:
        return QStringLiteral("a change of a row");
    case RowWrite::Insert:
        return QStringLiteral("a new row");
    case RowWrite::Delete:
        break;
    }
    return QStringLiteral("a deletion of a row");
}

} // namespace

void Table::writeAnswered(int request, std::shared_ptr<RowWrite> job)
{
    if (!job->serverEvent.isEmpty())
        logEvent("server", logSafe(job->serverEvent));
    const bool sameEditing = job->session == m_session && isActive();
    if (sameEditing && job->landed) {
        // An earlier attempt had landed: the copy holds the row as the table does.
        storeRow(m_current, job->landedRow);
        m_changed = job->typedSince;
        if (m_state == Insert)
            m_state = Edit;
    }
    if (request != m_request) {
        // The answer of a write given up. Where it was written after all, the next write of
        // the row looks for it first instead of writing it again.
        --m_given;
        if (sameEditing && job->done && m_thread)
            m_thread->run([job](TableConnection &connection) { connection.answerLost(*job); });
        if (sameEditing && job->landed)
            emit rowChanged(m_current);
        if (m_given == 0 && m_job && !m_jobSent)
            sendWrite();
        return;
    }
    m_request = 0;
    m_deadline.stop();
    m_job.reset();
    m_jobSent = false;
    if (job->done && job->kind == RowWrite::Delete) {
        dropCurrentRow();
    } else if (job->done) {
        storeRow(m_current, job->written);
        endEdit();
    } else {
        logEvent("pricelist", QStringLiteral("%1 refused: %2").arg(writeName(*job), logSafe(job->error)));
        emit rowChanged(m_current);
    }
    emit busyChanged(false);
    emit writeFinished(job->done ? QString() : job->error);
}

QString Table::silenceMessage() const
{
    QString name = m_databaseName.isEmpty() ? QStringLiteral("the database") : m_databaseName;
    name[0] = name[0].toUpper();
    return QStringLiteral("%1 did not answer within %2 seconds").arg(name).arg((m_deadlineMs + 999) / 1000);
}

void Table::deadlinePassed()
{
    if (!m_request)
        return;
    m_request = 0;
    const QString message = silenceMessage();
    if (m_opening) {
        ++m_given;
        m_channel->cut();
        m_opening = false;
        logEvent("server", message);
        emit openFailed(message);
        return;
    }
    if (!m_job)
        return;
    if (m_jobSent) {
        ++m_given;
        m_channel->cut();
    }
    logEvent("pricelist", QStringLiteral("%1 refused: %2").arg(writeName(*m_job), message));
    m_job.reset();
    m_jobSent = false;
    emit rowChanged(m_current);
    emit busyChanged(false);
    emit writeFinished(message);
}
