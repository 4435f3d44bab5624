#include "Unit12.h"

#include "errors.h"
#include "printlines.h"
#include "ui_Unit12.h"
#include "widgets.h"

#include <QAbstractTextDocumentLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

TForm12 *Form12 = nullptr;

namespace {

bool confirmPrinting()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Вы хотите распечатать чек?"));
    box.setObjectName(QStringLiteral("ConfirmBox"));
    // Action buttons keep the order they are added in, whatever the desktop's button layout.
    QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
    QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}

// The print dialog of the CUPS print support shows page ranges and page sets of its own,
// whatever its options say; the receipt is always printed whole.
class WholeTextOnly : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *range = watched->findChild<QWidget *>(QStringLiteral("gbPrintRange")))
                range->hide();
        }
        return false;
    }
};

} // namespace

TForm12::TForm12(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm12>())
{
    ui->setupUi(this);
    finishSetup();
    setColour(this, QPalette::Window, clBtnFace());
    connect(ui->btn1, &QAbstractButton::clicked, this, guard(this, &TForm12::btn1Click));
    connect(ui->btn2, &QAbstractButton::clicked, this, guard(this, &TForm12::btn2Click));
}

// The printer chosen on this screen lasts as long as the run.
TForm12::~TForm12()
{
    forgetPrinter();
}

void TForm12::setReceipt(const QStringList &lines)
{
    ui->mmo1->setPlainText(lines.join(u'\n') + u'\n');
}

void TForm12::btn1Click()
{
    if (!confirmPrinting())
        return;
    requirePrinter();
    // The dialog works on a printer of its own: Cancel leaves the program's printer as it
    // was, and so does OK while a job is being handed over, which is refused.
    std::unique_ptr<QPrinter> choice = copyOfPrinter();
    QPrintDialog PrintDialog1(choice.get(), this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    WholeTextOnly wholeText;
    PrintDialog1.installEventFilter(&wholeText);
    if (PrintDialog1.exec() != QDialog::Accepted)
        return;
    if (printingInProgress())
        refuseWhilePrinting(*choice);
    choosePrinter(std::move(choice));
    PrintLines(displayedLines(ui->mmo1));
}

void TForm12::btn2Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}

QStringList displayedLines(QTextEdit *box)
{
    // A box on a screen that has not been on view yet still lays its text out at its own width.
    for (QWidget *widget : {static_cast<QWidget *>(box), box->viewport()}) {
        if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
            QResizeEvent resize(widget->size(), QSize());
            QCoreApplication::sendEvent(widget, &resize);
        }
    }
    QTextDocument *document = box->document();
    document->documentLayout()->documentSize();
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.isEmpty() && !block.next().isValid())
            break;
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            lines << text;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine row = layout->lineAt(i);
            lines << text.mid(row.textStart(), row.textLength());
        }
    }
    return lines;
}
