/*
 * Builds the contact window. A raised panel holds the program's name, a picture and a bulleted
 * list on the left, and a group box of contact details on the right. A centred default Zamknij
 * button sits below the panel.
 */
#include "app/AboutDialog.h"

#include "widgets/Icons.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *pictureLabel(const QSize &size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Icons::plate(size));
    // The fixed size equals the size asked of the pixmap, so layouts cannot stretch or squeeze the
    // picture; it is used at 48×48 and at 180×110.
    label->setFixedSize(size);
    return label;
}
} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("Kontakt"));
    resize(647, 401);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);

    // Left: the program and the invitation to the portal.
    auto *left = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(pictureLabel(QSize(48, 48), panel));
    auto *name = new QLabel(QStringLiteral("Zoda   6.0.000"), panel);
    // Starts from a copy of the label's own font, so only the weight and the size change.
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    name->setFont(bold);
    titleRow->addWidget(name);
    titleRow->addStretch();
    left->addLayout(titleRow);
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    left->addWidget(line);
    left->addWidget(new QLabel(QStringLiteral("Zapraszamy do portalu dla personelu żywienia:"), panel));
    auto *portal = new QLabel(QStringLiteral("www.zywienie.example"), panel);
    QFont large = portal->font();
    large.setBold(true);
    large.setPixelSize(22);
    portal->setFont(large);
    portal->setStyleSheet(QStringLiteral("color: grey"));
    left->addWidget(portal);
    left->addWidget(new QLabel(QStringLiteral("• normy żywienia i zalecenia\n"
                                              "• planowanie jadłospisów\n"
                                              "• HACCP w żywieniu zbiorowym\n"
                                              "• szkolenia i porady dietetyków"),
                               panel));
    left->addStretch();

    // Right: the maker's contact data.
    auto *contact = new QGroupBox(panel);
    auto *right = new QVBoxLayout(contact);
    right->addWidget(pictureLabel(QSize(180, 110), contact), 0, Qt::AlignHCenter);
    auto *data = new QLabel(QStringLiteral("VERMADI\n"
                                           "ul. Przykładowa 1\n"
                                           "00-000 Miasto\n\n"
                                           "Pomoc techniczna: 000 000 000\n"
                                           "Gorąca linia: 000 000 001\n"
                                           "Tel.: 00 000 00 00, faks: 00 000 00 01\n\n"
                                           "biuro@vermadi.example\n"
                                           "pomoc@vermadi.example\n"
                                           "www.vermadi.example"),
                            contact);
    // The contact text can be selected and copied with the mouse but not edited.
    data->setTextInteractionFlags(Qt::TextSelectableByMouse);
    right->addWidget(data);
    right->addStretch();

    auto *panelLayout = new QHBoxLayout(panel);
    // Stretch 1 gives the left column all the spare width; the contact box keeps its preferred
    // size.
    panelLayout->addLayout(left, 1);
    panelLayout->addWidget(contact);

    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamknijBut"));
    // As the default button, it is pressed by Enter.
    m_closeButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    // Stretches on both sides keep the button centred.
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);

    connect(m_closeButton, &QPushButton::clicked, this, &AboutDialog::onCloseClicked);
}
