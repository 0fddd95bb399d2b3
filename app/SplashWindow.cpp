/*
 * Builds a frameless, always-on-top splash window with the program name, a picture, a note line
 * and a progress bar, centred on the primary screen. advance and setNote repaint at once instead
 * of waiting for the event loop.
 */
#include "app/SplashWindow.h"

#include "widgets/Icons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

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

    m_noteLabel = new QLabel(QStringLiteral("Trwa ładowanie..."), this);
    m_noteLabel->setObjectName(QStringLiteral("Note"));

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    // Range 0 to 20; advance caps the value at the maximum, so more steps than that leave the bar
    // full.
    m_progressBar->setRange(0, 20);
    m_progressBar->setValue(0);
    m_progressBar->setFixedHeight(16);
    m_progressBar->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(m_noteLabel);
    layout->addWidget(m_progressBar);

    // Sizing from the layout first gives rect() its final size, so the centre of the window lands
    // on the centre of the screen's available area.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::advance()
{
    // For example, at 20 of 20 the value stays 20.
    m_progressBar->setValue(qMin(m_progressBar->value() + 1, m_progressBar->maximum()));
    m_progressBar->repaint();
}

void SplashWindow::fillBar()
{
    m_progressBar->setValue(m_progressBar->maximum());
}

void SplashWindow::setNote(const QString &text)
{
    m_noteLabel->setText(text);
    m_noteLabel->repaint();
}
