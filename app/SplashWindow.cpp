#include "app/SplashWindow.h"

#include "widgets/Icons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

QPointer<SplashWindow> splashWindow;

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Splash"));

    auto *title = new QLabel(QStringLiteral("Zoda"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(40);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);

    auto *picture = new QLabel(this);
    picture->setPixmap(Icons::plate(QSize(601, 364)));

    Note = new QLabel(QStringLiteral("Trwa ładowanie..."), this);
    Note->setObjectName(QStringLiteral("Note"));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 20);
    ProgressBar1->setValue(0);
    ProgressBar1->setFixedHeight(16);
    ProgressBar1->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(Note);
    layout->addWidget(ProgressBar1);

    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::advance()
{
    ProgressBar1->setValue(qMin(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    ProgressBar1->repaint();
}

void SplashWindow::setNote(const QString &text)
{
    Note->setText(text);
    Note->repaint();
}
