/*
 * Opens addresses in the desktop's default handler, unless set_opener installed a function, which
 * then receives every address instead.
 */
#include "platform/http.h"

#include <QDesktopServices>

namespace shell {

namespace {
std::function<void(const QUrl &)> g_opener;
}

void open_url(const QUrl &url)
{
    if (g_opener)
        g_opener(url);
    else
        QDesktopServices::openUrl(url);
}

void set_opener(std::function<void(const QUrl &)> opener) { g_opener = std::move(opener); }

} // namespace shell
