#pragma once

#include "category.h"
#include "screens.h"

#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}
class MediaPlayer;

// The main menu: the salon's name over a full-window picture and seven menu buttons.
class TForm1 : public Form
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Plays the opening animation, then opens the music; created() comes when both are
    // through (a failure of the music shown in the error box first).
    void FormCreate() override;
    void musicSettled(const QString &failure);

    void btn1Click();
    void btn2Click();
    // What a category's button (the category table's menu button: btn3 "Прически", btn4
    // "Маникюр", btn5 "Массаж", btn6 "Косметолог") does: its chooser shown, this screen hidden.
    void openChooser(Category category);
    void btn7Click();
    void Image2Click();

    // How long the opening animation lasts.
    static int animationMs;
    // Work done between the opening animation's frames (start-up builds the other screens
    // there); called while it returns true.
    std::function<bool()> betweenFrames;

    MediaPlayer *MediaPlayer1;

signals:
    void created();

private:
    std::unique_ptr<Ui::TForm1> ui;
};

extern TForm1 *Form1;
