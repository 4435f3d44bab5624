#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm5;
}

class TForm5 : public Form
{
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    std::unique_ptr<Ui::TForm5> ui;
};

extern TForm5 *Form5;
