#include "app/WithoutNormsDocuments.h"

#include "analysis/UInputDatesSz.h"
#include "app/DocumentWindow.h"
#include "app/MainDocumentHost.h"
#include "app/MainForm.h"
#include "app/PlaceSelect.h"
#include "db/UDB.h"
#include "widgets/MessageBox.h"


WithoutNormsDocuments::WithoutNormsDocuments(TDB &db, QMdiArea *area, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_area(area)
{
}

WithoutNormsDocuments *WithoutNormsDocuments::plugInto(MainDocumentHost &host, TMain &main, TDB &db)
{
    auto *documents = new WithoutNormsDocuments(db, main.mdiArea(), &host);
    documents->placePicker = [] { return PlacesForm ? PlacesForm->choosePlace() : std::optional<Place>(); };
    documents->saveCommand = [&main] { main.Zapisz1Click(); };
    connect(documents, &WithoutNormsDocuments::windowChanged, &main,
            [&main](TInputDatesSz *window) { main.OpenInputDatesSz = window; });

    host.withoutNorms.create = [documents] { documents->create(); };
    host.withoutNorms.close = [documents] { documents->close(); };
    host.withoutNorms.load = [documents, &main](const QString &number) {
        main.NewAnalysis = false;
        if (!documents->load(number))
            return false;
        main.AnalysisKind = 5;
        return true;
    };
    host.withoutNorms.save = [documents] { documents->save(); };
    host.withoutNorms.number = [documents] { return documents->window() ? documents->window()->number() : QString(); };
    host.withoutNorms.makeNumberEditable = [documents] {
        if (documents->window())
            documents->window()->startDuplicate();
    };
    main.wireCommand(main.Tylkosk1, [&host] { host.commands().newWithoutNorms(); });
    return documents;
}

TInputDatesSz *WithoutNormsDocuments::window() const
{
    return m_window;
}

TInputDatesSz *WithoutNormsDocuments::create()
{
    auto *window = new TInputDatesSz;
    window->setPlacePicker([this] { return placePicker ? placePicker() : std::optional<Place>(); });
    connect(window, &TInputDatesSz::saveRequested, this, [this] {
        if (saveCommand)
            saveCommand();
        else
            save();
    });
    connect(window, &TInputDatesSz::closing, this, [this, window] {
        if (m_window == window) {
            m_window = nullptr;
            emit windowChanged(nullptr);
        }
    });
    showDocumentWindow(m_area, window);
    m_window = window;
    emit windowChanged(window);
    return window;
}

void WithoutNormsDocuments::close()
{
    if (m_window)
        m_window->ZamknijButClick();
}

TInputDatesSz *WithoutNormsDocuments::load(const QString &number)
{
    std::optional<WithoutNormsModel> model;
    try {
        model = WithoutNormsStorage(m_db).load(number);
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText());
        return nullptr;
    }
    if (!model) {
        Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Brak analizy o numerze „%1”.").arg(number));
        return nullptr;
    }
    TInputDatesSz *window = m_window ? m_window.data() : create();
    window->showModel(*model);
    return window;
}

WithoutNormsStorage::SaveResult WithoutNormsDocuments::save()
{
    if (!m_window) {
        Msg::plain(QString(), QStringLiteral("Brak danych do zapisania"));
        return WithoutNormsStorage::SaveResult::Refused;
    }
    return WithoutNormsStorage(m_db).save(m_window->toModel(), m_window);
}
