#pragma once

#include "chooserscreen.h"

#include <memory>

namespace Ui {
class TForm8;
}

// The cosmetology chooser: one option per kind opens the cosmetology screen on that kind's tab page.
class TForm8 : public ChooserScreen
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

private:
    std::unique_ptr<Ui::TForm8> ui;
};

extern TForm8 *Form8;
