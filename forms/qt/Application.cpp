// The Linux program's process: connecting to the display, the Qt application, and its failures.
#include "Application.hpp"

#include "GuardedApplication.hpp"
#include "QtPlatform.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace forms::qt {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt has no display to fall back on: without one it would abort with a page of advice.
bool displayReachable() { return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

// While the application connects to the display, Qt's messages are held back: a failure to connect
// then comes out as one line and exit code 1 instead of several lines and an abort.
std::vector<std::string> heldMessages;
const char* fileName = "";

void holdStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    heldMessages.push_back(message.toStdString());
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot connect to the display (%s)\n", fileName,
                     heldMessages.front().c_str());
        std::_Exit(1);
    }
}

} // namespace

int runApplication(int argc, char* argv[], const Identity& identity, int (*program)(Platform&)) {
    fileName = identity.fileName.c_str();
    if (!displayReachable()) {
        std::fprintf(stderr, "%s: no display found (set DISPLAY or WAYLAND_DISPLAY)\n", fileName);
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    GuardedApplication application(argc, argv);
    qInstallMessageHandler(previous);
    for (const std::string& message : heldMessages)
        std::fprintf(stderr, "%s\n", message.c_str());
    QGuiApplication::setDesktopFileName(QString::fromStdString(identity.fileName));

    // The program reports its own failures through the platform, and ends with 1 after them.
    QtPlatform platform(identity);
    return program(platform);
}

} // namespace forms::qt
