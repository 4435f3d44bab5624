#pragma once

#include "chooserscreen.h"

#include <memory>

namespace Ui {
class TForm2;
}

// The hairstyle chooser: one option per kind opens the hairstyle screen on that kind's tab page.
class TForm2 : public ChooserScreen
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

private:
    std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2 *Form2;
