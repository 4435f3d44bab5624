#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm11;
}

class TForm11 : public Form
{
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;

    std::unique_ptr<Ui::TForm11> ui;
};

extern TForm11 *Form11;
