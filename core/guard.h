#pragma once

#include "errors.h"

#include <type_traits>
#include <utility>

// The one place where a handler's failure is caught. Every handler of the program runs
// inside guarded(): whatever it throws (one of the program's exceptions, any standard
// exception, or a value of any other type) is shown in the error box right there, and
// the rest of the handler is skipped. Nothing is ever thrown through Qt's own frames,
// which are built without exception support.
//
// Slots are connected through guard():
//     connect(ui->btn1, &QAbstractButton::clicked, this, guard(this, &TForm1::btn1Click));
// and an event override puts its body inside guarded():
//     void Grid::keyPressEvent(QKeyEvent *event) { guarded([&] { ...; QTableView::keyPressEvent(event); }); }
//
// Returns true when the handler ran to its end, false when the error box was shown.
template <typename Handler> bool guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

// A callable for connect() that runs the given callable inside guarded(). It takes the
// signal's arguments the callable takes, so connect() passes it as many as the callable
// wants.
template <typename Handler> class GuardedHandler
{
public:
    explicit GuardedHandler(Handler handler) : m_handler(std::move(handler)) {}

    template <typename... Args>
    auto operator()(Args &&...args) const
        -> decltype(std::declval<const Handler &>()(std::forward<Args>(args)...), void())
    {
        guarded([&] { m_handler(std::forward<Args>(args)...); });
    }

private:
    Handler m_handler;
};

// A guarded handler from a callable (a lambda).
template <typename Handler> GuardedHandler<std::decay_t<Handler>> guard(Handler &&handler)
{
    return GuardedHandler<std::decay_t<Handler>>(std::forward<Handler>(handler));
}

// A guarded handler from a member function run on its object.
template <typename Object, typename Class, typename... Params>
auto guard(Object *object, void (Class::*handler)(Params...))
{
    static_assert(std::is_base_of_v<Class, Object>, "the handler must be a member of the object");
    return guard([object, handler](Params... params) { (object->*handler)(std::forward<Params>(params)...); });
}
