/*
 * Reads the Caps, Num and Scroll Lock indicators through XKB when the program is built with XKB on
 * an xcb-enabled Qt. Otherwise readLockIndicators always returns nothing.
 */
#include "platform/ribbon/lockindicators.h"

#include <QGuiApplication>

#if defined(QUORV_RIBBON_HAS_XKB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
// Xlib last: its macros (KeyPress, None, Bool...) clash with Qt names.
#include <X11/XKBlib.h>
#define QUORV_RIBBON_READS_XKB 1
#endif

namespace quorv::ribbon {

#ifdef QUORV_RIBBON_READS_XKB

namespace {

std::optional<bool> indicatorLit(Display *display, const char *name)
{
    // Passing True asks only for an existing atom; a name the server does not know yields 0 and no
    // indicator.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return std::nullopt;
    int lit = 0;
    // This fails when no indicator carries the name.
    if (!XkbGetNamedIndicator(display, atom, nullptr, &lit, nullptr, nullptr))
        return std::nullopt;
    return lit != 0;
}

} // namespace

std::optional<LockIndicatorStates> readLockIndicators()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    // This happens when there is no GUI application, or the program is not running on X11.
    if (!display)
        return std::nullopt;
    const std::optional<bool> caps = indicatorLit(display, "Caps Lock");
    const std::optional<bool> num = indicatorLit(display, "Num Lock");
    const std::optional<bool> scroll = indicatorLit(display, "Scroll Lock");
    // The result is nothing only when none of the three indicators exists; a single missing
    // indicator reads as off.
    if (!caps && !num && !scroll)
        return std::nullopt;
    return LockIndicatorStates{caps.value_or(false), num.value_or(false), scroll.value_or(false)};
}

#else

std::optional<LockIndicatorStates> readLockIndicators()
{
    return std::nullopt;
}

#endif

} // namespace quorv::ribbon
