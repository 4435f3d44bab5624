#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm7;
}

class TForm7 : public Form
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

    std::unique_ptr<Ui::TForm7> ui;
};

extern TForm7 *Form7;
