// GoogleTest entry point with a QApplication for widget tests. Without a display (test discovery
// at build time, a terminal session) the widgets draw offscreen.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Windows that delete themselves once closed (the message windows) belong to no test's
// objects and outlive them: whatever a test leaves open is closed before the next test, so
// that every test sees only its own windows, whatever the order the tests run in.
class CloseLeftOpenWindows : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->testAttribute(Qt::WA_DeleteOnClose))
                window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CloseLeftOpenWindows);
    return RUN_ALL_TESTS();
}
