/*
 * Builds and shows every message box unless a test handler answers instead. show() passes the
 * request to the handler when one is installed; otherwise buildBox() makes a QMessageBox sized to
 * the screen and runs it modally. The shapes below only fill a Request for show().
 */
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

namespace Msg {

namespace {
Handler &installedHandler()
{
    // One handler per process, created empty on first use; setHandler() replaces it.
    static Handler handler;
    return handler;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    // Icon::None, and any value the switch does not list, gives no icon.
    return QMessageBox::NoIcon;
}

// Of the screen's height, what the box's title bar, icon, margins and buttons take.
constexpr int kFrameAndButtons = 220;
// The widest a box's text is laid out before it wraps (as QMessageBox limits it).
constexpr int kTextWidth = 500;

// The text's place in the box: the scrolling area instead of the label, as tall as the
// screen leaves room for.
void scrollText(QMessageBox &box, const QString &text, int height)
{
    // Qt's own message label is found by its internal object name. When it or the grid layout is
    // not there, the box keeps its plain label.
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!label || !grid)
        return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    auto *area = new QPlainTextEdit(text, &box);
    area->setObjectName(QStringLiteral("MsgText"));
    area->setReadOnly(true);
    // Click-only focus keeps the keyboard on the buttons, so Enter still presses the default one.
    area->setFocusPolicy(Qt::ClickFocus);
    area->setMinimumWidth(kTextWidth);
    area->setFixedHeight(height);
    label->setText(QString());
    label->hide();
    // The area takes the label's exact cell and span, so the icon and the buttons keep their
    // places.
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}
} // namespace

void setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

QMessageBox::StandardButton show(const Request &request, QWidget *parent)
{
    if (installedHandler())
        return installedHandler()(request);
    const std::unique_ptr<QMessageBox> box = buildBox(request, parent);
    // The handler's answer, or exec()'s return code, is returned as the button pressed.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

std::unique_ptr<QMessageBox> buildBox(const Request &request, QWidget *parent)
{
    // Without a parent, the active window is used; it also decides which screen is measured below.
    if (!parent)
        parent = QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(toQt(request.icon), request.title, request.text, request.buttons, parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    if (!request.details.isEmpty())
        box->setDetailedText(request.details);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return box;
    // For example, an available height of 1040 leaves room = 820. The text is measured wrapped at
    // 500 pixels, and a text 1200 pixels tall then goes into a scrolling area 820 high.
    const int room = screen->availableGeometry().height() - kFrameAndButtons;
    const int height = QFontMetrics(box->font())
                           .boundingRect(QRect(0, 0, kTextWidth, 0), Qt::TextWordWrap | Qt::AlignLeft, request.text)
                           .height();
    if (height > room)
        scrollText(*box, request.text, std::max(room, 100));
    return box;
}

void plain(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::None, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void warning(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void error(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

void errorWithDetails(const QString &title, const QString &text, const QString &details, QWidget *parent)
{
    show({Icon::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok, details}, parent);
}

void information(const QString &title, const QString &text, QWidget *parent)
{
    show({Icon::Information, title, text, QMessageBox::Ok, QMessageBox::Ok}, parent);
}

bool askYesNo(const QString &title, const QString &text, QWidget *parent)
{
    // No is the default button, so Enter alone answers no.
    return show({Icon::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                parent) == QMessageBox::Yes;
}

} // namespace Msg
