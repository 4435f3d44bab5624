#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm8;
}

class TForm8 : public Form
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

    std::unique_ptr<Ui::TForm8> ui;
};

extern TForm8 *Form8;
