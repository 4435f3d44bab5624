#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm3;
}

class TForm3 : public Form
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    std::unique_ptr<Ui::TForm3> ui;
};

extern TForm3 *Form3;
