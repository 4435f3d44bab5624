#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm12;
}

class TForm12 : public Form
{
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);
    ~TForm12() override;

    std::unique_ptr<Ui::TForm12> ui;
};

extern TForm12 *Form12;
