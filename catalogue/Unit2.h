#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public Form
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2 *Form2;
