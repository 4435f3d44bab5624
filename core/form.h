#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

// A screen: one of the program's twelve top-level windows. A screen is created hidden,
// placed at the centre of the desktop when it is first shown, and left where the user
// put it afterwards. Closing the main screen ends the program; closing any other screen
// only hides it.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Work done at start-up while the screen is built (the price list opens its table here).
    virtual void loaded() {}
    // The creation handler, run once after the screen is built.
    virtual void FormCreate() {}

    // The window's outer size: the client size plus the window manager's frame where it
    // tells what that is (before the first showing too), otherwise plus the frame the
    // screens are designed for; a screen without a frame (full-screen mode) is its client size.
    QSize outerSize() const;
    bool shownBefore() const { return m_shownBefore; }
    void markShown() { m_shownBefore = true; }

    static const QList<Form *> &screens();
    static Form *mainScreen();

    // While start-up runs, a close of the main screen is held: the program ends once
    // start-up is through (its boxes shown), as if the close came then.
    static void holdMainScreenClose();
    // Ends the holding; true when a close came meanwhile.
    static bool releaseMainScreenClose();

    // The frame (borders and title bar) the screens' outer sizes are designed with.
    static constexpr QSize designFrame() { return QSize(16, 39); }

protected:
    // After setupUi: fonts given in points become the pixel heights they were designed as
    // (96 dots per inch), and each picture learns its fit (a stretched one is decoded to its
    // bounds when it is first shown).
    void finishSetup();
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_shownBefore = false;
};

// True while at least one screen is on view.
bool anyScreenVisible();
