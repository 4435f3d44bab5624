#pragma once

#include "chooserscreen.h"

#include <memory>

namespace Ui {
class TForm6;
}

// The massage chooser: one option per kind opens the massage screen on that kind's tab page.
class TForm6 : public ChooserScreen
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

private:
    std::unique_ptr<Ui::TForm6> ui;
};

extern TForm6 *Form6;
