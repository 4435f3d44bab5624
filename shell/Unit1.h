#pragma once

#include "screens.h"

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

    void FormCreate() override;

    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void btn5Click();
    void btn6Click();
    void btn7Click();
    void Image2Click();

    // How long the opening animation lasts.
    static int animationMs;

    std::unique_ptr<Ui::TForm1> ui;
    MediaPlayer *MediaPlayer1;
};

extern TForm1 *Form1;
