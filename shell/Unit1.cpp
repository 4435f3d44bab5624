#include "Unit1.h"

#include "Unit10.h"
#include "Unit11.h"
#include "backdrop.h"
#include "catalogue.h"
#include "errors.h"
#include "guard.h"
#include "mediaplayer.h"
#include "navigation.h"
#include "ui_Unit1.h"
#include "windowanimation.h"

TForm1 *Form1 = nullptr;
int TForm1::animationMs = 2000;

TForm1::TForm1(QWidget *parent) : Form(parent), MediaPlayer1(new MediaPlayer(this)), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    finishSetup();
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    // The opening animation plays where the window is created; in full-screen mode that is
    // the centre, where the menu then stays.
    move(fullScreenMode() ? fullScreenPlace(size()) : QPoint(142, 95));

    connect(ui->btn1, &QAbstractButton::clicked, this, guard(this, &TForm1::btn1Click));
    connect(ui->btn2, &QAbstractButton::clicked, this, guard(this, &TForm1::btn2Click));
    for (const CategoryInfo &info : categories()) {
        auto *button = findChild<QAbstractButton *>(QLatin1String(info.menuButton));
        const Category category = info.category;
        connect(button, &QAbstractButton::clicked, this, guard([this, category] { openChooser(category); }));
    }
    connect(ui->btn7, &QAbstractButton::clicked, this, guard(this, &TForm1::btn7Click));
    connect(ui->Image2, &ClickableImage::clicked, this, guard(this, &TForm1::Image2Click));
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    animateWindowFromCentre(this, animationMs, betweenFrames, [this] {
        // The music opens once the window stands at its full size.
        connect(MediaPlayer1, &MediaPlayer::settled, this, &TForm1::musicSettled, Qt::SingleShotConnection);
        guarded([this] {
            MediaPlayer1->setFileName(QStringLiteral("1.mp3"));
            MediaPlayer1->open();
        });
    });
}

void TForm1::musicSettled(const QString &failure)
{
    // Whatever the music does, the creation is through once it has settled; a failure's box
    // comes first, and start-up goes on once it is closed.
    guarded([&] {
        if (!failure.isEmpty())
            throw EMCIDeviceError(failure);
        MediaPlayer1->play();
    });
    emit created();
}

void TForm1::btn1Click()
{
    showScreen(Form11);
    hideScreen(this);
}

void TForm1::btn2Click()
{
    closeScreen(this);
}

void TForm1::openChooser(Category category)
{
    showScreen(categoryScreen(categoryInfo(category).chooser));
    hideScreen(this);
}

void TForm1::btn7Click()
{
    showScreen(Form10);
    hideScreen(this);
}

void TForm1::Image2Click()
{
    MediaPlayer1->close();
}
