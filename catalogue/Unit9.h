#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm9;
}

class TForm9 : public Form
{
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
    ~TForm9() override;

    std::unique_ptr<Ui::TForm9> ui;
};

extern TForm9 *Form9;
