#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm10;
}

class TForm10 : public Form
{
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

    std::unique_ptr<Ui::TForm10> ui;
};

extern TForm10 *Form10;
