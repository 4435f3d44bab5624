#include "table.h"

#include "errors.h"
#include "log.h"
#include "tableengine.h"
#include "tableworker.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <tuple>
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

namespace {

// The pages that stay read besides those that must (the current row's, and those holding rows
// written here): the last ones shown.
constexpr int kPagesKept = 128;
// The pages the grid asked for that are remembered to be read, the latest ones: a grid
// scrolled fast asks for many it has left again.
constexpr size_t kPagesWanted = 8;
// The rows the grid is told of at a time after the opening, a whole number of pages: Qt's
// view takes about 20 ms to make room for a million rows at once, which would stop the
// opening animation for a frame.
constexpr int kRowsTold = 256 * kPageRows;

} // namespace

Table::Table(QObject *parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &Table::deadlinePassed);
    m_readDeadline.setSingleShot(true);
    connect(&m_readDeadline, &QTimer::timeout, this, &Table::readDeadlinePassed);
    // The pages asked for while the grid paints are read once it has painted.
    m_readSoon.setSingleShot(true);
    m_readSoon.setInterval(0);
    connect(&m_readSoon, &QTimer::timeout, this, &Table::sendRead);
    m_tell.setSingleShot(true);
    m_tell.setInterval(0);
    connect(&m_tell, &QTimer::timeout, this, &Table::tellMoreRows);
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
        if (m_request || m_given || m_readRequest)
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
    m_readDeadline.stop();
    m_readRequest = 0;
}

int Table::findField(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Table::refreshStarts() const
{
    if (m_startsStale) {
        m_starts.resize(m_pages.size());
        int start = 0;
        for (size_t p = 0; p < m_pages.size(); ++p) {
            m_starts[p] = start;
            start += m_pages[p].length;
        }
        m_startsStale = false;
    }
}

std::pair<int, int> Table::locate(int row) const
{
    refreshStarts();
    // The last page starting at or before the row: pages left empty start where the next does.
    const int page = int(std::upper_bound(m_starts.begin(), m_starts.end(), row) - m_starts.begin()) - 1;
    return {page, row - m_starts[size_t(page)]};
}

int Table::pageStart(int page) const
{
    if (page >= int(m_pages.size()))
        return m_rows;
    refreshStarts();
    return m_starts[size_t(page)];
}

bool Table::isRead(int row) const
{
    return row >= 0 && row < m_rows && m_pages[size_t(locate(row).first)].read;
}

bool Table::currentRead() const
{
    return m_current < 0 || isRead(m_current);
}

QVariant Table::value(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= m_fields.size())
        return QVariant();
    if (row == m_current && editing())
        return m_buffer.value(field);
    const auto [p, at] = locate(row);
    const Page &page = m_pages[size_t(p)];
    if (!page.read) {
        want(p);
        return QVariant();
    }
    page.used = ++m_clock;
    return page.values[size_t(at * m_width + field)];
}

Table::Row Table::rowAt(int row) const
{
    const auto [p, at] = locate(row);
    const auto first = m_pages[size_t(p)].values.begin() + at * m_width;
    return Row(first, first + m_width);
}

void Table::storeRow(int row, const Row &values)
{
    const auto [p, at] = locate(row);
    std::copy(values.begin(), values.end(), m_pages[size_t(p)].values.begin() + at * m_width);
}

void Table::busyMayHaveChanged()
{
    if (isBusy() != m_busy) {
        m_busy = !m_busy;
        emit busyChanged(m_busy);
    }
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
    m_lastKey = layout->lastKey;
    m_state = Browse;
    m_current = -1;
    m_readFailing = false;
    m_currentFailed = false;
    emit fieldsChanged();
    // The pages the rows counted make, the first one read. Where it holds fewer rows than a
    // page and than were counted, those are all there are (others were deleted meanwhile).
    const qint64 firstRows = qint64(values->size()) / m_width;
    qint64 rows = std::max(layout->rows, firstRows);
    if (firstRows < std::min<qint64>(rows, kPageRows))
        rows = firstRows;
    // The grid counts its rows in an int.
    rows = std::min<qint64>(rows, std::numeric_limits<int>::max() - kPageRows);
    if (rows > 0) {
        const int told = int(std::min<qint64>(rows, kRowsTold));
        emit rowsAboutToBeInserted(0, told - 1);
        m_pages.resize(size_t((rows + kPageRows - 1) / kPageRows));
        for (size_t p = 0; p < m_pages.size(); ++p)
            m_pages[p].length = int(std::min<qint64>(kPageRows, rows - qint64(p) * kPageRows));
        Page &first = m_pages.front();
        first.values.swap(*values);
        first.read = true;
        if (!m_lastKey.isNull()) {
            first.firstKey = first.values[size_t(m_keyColumn)];
            first.lastKey = first.values[size_t((first.length - 1) * m_width + m_keyColumn)];
        }
        m_pagesRead = 1;
        m_rows = told;
        m_untold = int(rows) - told;
        m_startsStale = true;
        m_current = 0;
        emit rowsInserted(0, m_rows - 1);
    }
    emit currentChanged();
    if (m_untold > 0) {
        // The rest of the rows are told in the next turns of the event loop; the table is busy
        // until then.
        busyMayHaveChanged();
        m_tell.start();
        return;
    }
    emit opened();
}

void Table::tellMoreRows()
{
    const int more = std::min(m_untold, kRowsTold);
    if (more > 0) {
        emit rowsAboutToBeInserted(m_rows, m_rows + more - 1);
        m_rows += more;
        m_untold -= more;
        m_startsStale = true;
        emit rowsInserted(m_rows - more, m_rows - 1);
    }
    if (m_untold > 0) {
        m_tell.start();
        return;
    }
    busyMayHaveChanged();
    emit readFinished(QString());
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
    }
    m_tell.stop();
    m_untold = 0;
    // A read under way is left to end; its answer is not taken.
    m_readRequest = 0;
    m_readDeadline.stop();
    m_readSoon.stop();
    m_wanted.clear();
    m_buffer.clear();
    m_changed.clear();
    if (!isEmpty()) {
        const int last = recordCount() - 1;
        emit rowsAboutToBeRemoved(0, last);
        m_pages.clear();
        m_starts.clear();
        m_rows = 0;
        m_pagesRead = 0;
        m_current = -1;
        emit rowsRemoved(0, last);
    }
    m_pages.clear();
    m_current = -1;
    m_currentFailed = false;
    busyMayHaveChanged();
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
    if (editing() || m_job || m_untold > 0)
        return;
    if (!currentRead()) {
        readCurrent();
        return;
    }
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
    if (m_job || m_untold > 0)
        return false;
    // A row goes before the current one into its page, which must be read; after the last
    // row it goes into a page of its own where the last page is not read.
    if (!atEnd && !currentRead()) {
        readCurrent();
        return false;
    }
    if (!checkBrowseMode())
        return false;
    const int at = atEnd ? recordCount() : std::max(m_current, 0);
    // The new row goes into the page of the row it stands before, or after the last row; where
    // that page is not read (or there is none), into a page of its own.
    int p = int(m_pages.size()) - 1;
    int offset = p >= 0 ? m_pages.back().length : 0;
    if (at < recordCount())
        std::tie(p, offset) = locate(at);
    if (p < 0 || !m_pages[size_t(p)].read) {
        if (at < recordCount())
            throw EDatabaseError(QStringLiteral("Cannot insert before a row not read"));
        Page page;
        page.read = true;
        page.local = true;
        m_pages.push_back(std::move(page));
        ++m_pagesRead;
        p = int(m_pages.size()) - 1;
        offset = 0;
    }
    emit rowsAboutToBeInserted(at, at);
    Page &page = m_pages[size_t(p)];
    page.values.insert(page.values.begin() + offset * m_width, size_t(m_width), QVariant());
    ++page.length;
    page.pinned = true;
    ++m_rows;
    m_startsStale = true;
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
    if (m_job)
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
        readCurrent();
        busyMayHaveChanged();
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
    if (m_job)
        return;
    if (m_state == Edit)
        endEdit();
    else if (m_state == Insert)
        dropCurrentRow();
}

bool Table::remove()
{
    checkActive();
    if (m_job || m_untold > 0)
        return false;
    if (!currentRead()) {
        readCurrent();
        return false;
    }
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
    const auto [p, offset] = locate(at);
    Page &page = m_pages[size_t(p)];
    const auto first = page.values.begin() + offset * m_width;
    page.values.erase(first, first + m_width);
    --page.length;
    --m_rows;
    m_startsStale = true;
    m_buffer.clear();
    m_changed.clear();
    m_state = Browse;
    m_current = isEmpty() ? -1 : std::min(at, recordCount() - 1);
    emit rowsRemoved(at, at);
    emit currentChanged();
    readCurrent();
}

// ---- writing -------------------------------------------------------------------------------

void Table::startWrite(std::shared_ptr<RowWrite> job)
{
    job->session = m_session;
    m_job = std::move(job);
    m_jobSent = false;
    m_request = ++m_requests;
    m_deadline.start(m_deadlineMs);
    busyMayHaveChanged();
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
    if (job->done)
        m_readFailing = false;
    busyMayHaveChanged();
    sendRead();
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
    busyMayHaveChanged();
    sendRead();
    emit writeFinished(message);
}

// ---- reading -------------------------------------------------------------------------------

void Table::want(int page) const
{
    const Page &p = m_pages[size_t(page)];
    if (p.reading || p.length == 0)
        return;
    const auto known = std::find(m_wanted.begin(), m_wanted.end(), page);
    if (known != m_wanted.end())
        m_wanted.erase(known);
    m_wanted.push_back(page);
    if (m_wanted.size() > kPagesWanted)
        m_wanted.erase(m_wanted.begin());
    if (!m_readSoon.isActive())
        m_readSoon.start();
}

void Table::readCurrent()
{
    m_currentFailed = false;
    if (isActive() && !currentRead()) {
        want(locate(m_current).first);
        sendRead();
    }
    busyMayHaveChanged();
}

PageRead Table::pageRead(int page) const
{
    const Page &p = m_pages[size_t(page)];
    PageRead read;
    read.count = p.length;
    if (m_lastKey.isNull()) {
        read.byPosition = true;
        read.skip = pageStart(page);
        return read;
    }
    if (p.firstKey.isValid()) {
        // Read before: again by its identities, the rows deleted since left out.
        read.low = p.firstKey;
        read.lowIncluded = true;
        read.high = p.lastKey;
        read.highIncluded = true;
        return read;
    }
    // Between the nearest pages read before (or the table's ends), counting the rows of the
    // pages not read between them, from whichever side is nearer. Pages of new rows only do
    // not count: the rows read lie up to the opening's highest identity.
    qint64 below = 0;
    int q = page - 1;
    for (; q >= 0 && !m_pages[size_t(q)].firstKey.isValid(); --q)
        below += m_pages[size_t(q)].local ? 0 : m_pages[size_t(q)].length;
    qint64 above = 0;
    int r = page + 1;
    for (; r < int(m_pages.size()) && !m_pages[size_t(r)].firstKey.isValid(); ++r)
        above += m_pages[size_t(r)].local ? 0 : m_pages[size_t(r)].length;
    if (q >= 0)
        read.low = m_pages[size_t(q)].lastKey;
    if (r < int(m_pages.size())) {
        read.high = m_pages[size_t(r)].firstKey;
    } else {
        read.high = m_lastKey;
        read.highIncluded = true;
    }
    read.downwards = above < below;
    read.skip = read.downwards ? above : below;
    return read;
}

void Table::sendRead()
{
    // One read at a time, and none while a row's write waits for its answer: the write's
    // deadline is its own.
    if (!isActive() || !m_thread || m_readRequest || m_jobSent)
        return;
    int page = -1;
    if (!currentRead())
        page = locate(m_current).first;
    while (page < 0 && !m_wanted.empty()) {
        const int p = m_wanted.back();
        m_wanted.pop_back();
        if (p < int(m_pages.size()) && !m_pages[size_t(p)].read && m_pages[size_t(p)].length > 0)
            page = p;
    }
    if (page < 0)
        return;
    m_wanted.erase(std::remove(m_wanted.begin(), m_wanted.end(), page), m_wanted.end());
    m_pages[size_t(page)].reading = true;
    auto read = std::make_shared<PageRead>(pageRead(page));
    const int request = m_readRequest = ++m_requests;
    m_readPage = page;
    m_readDeadline.start(m_deadlineMs);
    const std::shared_ptr<TableChannel> channel = m_channel;
    m_thread->run([this, request, page, read, channel](TableConnection &connection) {
        connection.read(*read);
        channel->answer([this, request, page, read] { readAnswered(request, page, read); });
    });
}

void Table::readAnswered(int request, int page, std::shared_ptr<PageRead> read)
{
    if (!read->serverEvent.isEmpty())
        logEvent("server", logSafe(read->serverEvent));
    if (request != m_readRequest)
        return; // given up, or the table was closed meanwhile
    m_readRequest = 0;
    m_readDeadline.stop();
    Page &p = m_pages[size_t(page)];
    p.reading = false;
    if (!read->error.isEmpty()) {
        pageUnread(page, read->error);
        return;
    }
    m_readFailing = false;
    const bool wasCurrent = !currentRead();
    const int got = int(read->values.size()) / m_width;
    p.values = std::move(read->values);
    p.read = true;
    p.used = ++m_clock;
    ++m_pagesRead;
    if (got > 0 && !p.firstKey.isValid() && !m_lastKey.isNull()) {
        p.firstKey = p.values[size_t(m_keyColumn)];
        p.lastKey = p.values[size_t((got - 1) * m_width + m_keyColumn)];
    }
    const int first = pageStart(page);
    if (got < p.length) {
        // Rows that other kiosks deleted since the table was opened: the grid closes up.
        // (Rows past those told to the grid go untold.)
        const int from = first + got;
        const int untoldGone = std::max(0, first + p.length - std::max(from, m_rows));
        const int gone = p.length - got - untoldGone;
        const int to = from + gone - 1;
        m_untold -= untoldGone;
        p.length = got;
        m_startsStale = true;
        if (gone > 0)
            emit rowsAboutToBeRemoved(from, to);
        m_rows -= gone;
        const int current = m_current;
        if (m_current > to)
            m_current -= gone;
        else if (m_current >= from)
            m_current = std::min(from, m_rows - 1);
        if (gone > 0)
            emit rowsRemoved(from, to);
        if (m_current != current) {
            m_currentFailed = false;
            emit currentChanged();
        }
    }
    if (got > 0)
        emit rowsChanged(first, first + got - 1);
    letGoOfPages();
    busyMayHaveChanged();
    sendRead();
    if (wasCurrent && currentRead())
        emit readFinished(QString());
}

void Table::pageUnread(int page, const QString &message)
{
    logEvent("pricelist", QStringLiteral("rows %1 to %2 could not be read: %3")
                              .arg(pageStart(page) + 1)
                              .arg(pageStart(page) + m_pages[size_t(page)].length)
                              .arg(logSafe(message)));
    const bool current = !currentRead() && locate(m_current).first == page;
    m_currentFailed = m_currentFailed || current;
    const bool told = std::exchange(m_readFailing, true);
    busyMayHaveChanged();
    // Another page waits for the next showing: a server that stopped answering is not asked
    // again and again, each time until the deadline.
    m_wanted.clear();
    if (current)
        emit readFinished(message);
    else if (!told)
        emit readFailed(message);
}

void Table::readDeadlinePassed()
{
    if (!m_readRequest)
        return;
    m_readRequest = 0;
    m_channel->cut();
    m_pages[size_t(m_readPage)].reading = false;
    const QString message = silenceMessage();
    logEvent("server", message);
    pageUnread(m_readPage, message);
}

void Table::letGoOfPages()
{
    // The pages shown longest ago go first; the current row's and those of rows written here stay.
    while (m_pagesRead > kPagesKept) {
        const int current = m_current >= 0 ? locate(m_current).first : -1;
        int oldest = -1;
        for (int p = 0; p < int(m_pages.size()); ++p) {
            const Page &page = m_pages[size_t(p)];
            if (page.read && !page.pinned && p != current && (oldest < 0 || page.used < m_pages[size_t(oldest)].used))
                oldest = p;
        }
        if (oldest < 0)
            return;
        Page &page = m_pages[size_t(oldest)];
        std::vector<QVariant>().swap(page.values);
        page.read = false;
        --m_pagesRead;
        if (page.length > 0)
            emit rowsChanged(pageStart(oldest), pageStart(oldest) + page.length - 1);
    }
}
