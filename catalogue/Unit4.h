#pragma once

#include "chooserscreen.h"

#include <memory>

namespace Ui {
class TForm4;
}

// The manicure chooser: one option per kind opens the manicure screen on that kind's tab page.
class TForm4 : public ChooserScreen
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

private:
    std::unique_ptr<Ui::TForm4> ui;
};

extern TForm4 *Form4;
