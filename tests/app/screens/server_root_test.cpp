// The desktop program on a data root on a database server: the root opened from its address,
// the login, the company activated from the command line, the card browser and a card saved
// on the server. Runs with a test server (ORV_TEST_PG_URI) only.
#include <QLineEdit>
#include <QtTest>

#include "app/activation.h"
#include "app/screens/untMain.h"
#include "assets/screens/untKart.h"
#include "assets/screens/untKartBrowse.h"
#include "assets/screens/card_models.h"
#include "data/aliases.h"
#include "data/data_root.h"
#include "data/kart_repository.h"
#include "data/migration.h"
#include "fixtures/data_root.h"
#include "fixtures/engine_folder.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/screenshot.h"
#include "users/login.h"
#include "users/rights.h"
#include "users/user_admin.h"

using namespace orv;


// End to end: a local root is built with user ALI, company ABC and one card, then moved to a
// server. It is reopened by its address, and an edited card must be found saved there.
class ServerRootTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDataRoot> data;
  std::unique_ptr<test::EngineFolder> server;
  std::unique_ptr<test::TempDir> config;
  std::string root;
  test::RecordingPrompter prompter;

 private slots:
  void init() {
    // Without a test server address every test is skipped before anything is created.
    if (test::testServerAddress().empty()) QSKIP("ORV_TEST_PG_URI yok: sunucu sınaması atlandı");
    data = std::make_unique<test::TempDataRoot>();
    config = std::make_unique<test::TempDir>();
    // Points the program's configuration at the temporary folder, so alias files from this run
    // stay inside it.
    qputenv("ORVDEMIRBAS_CONFIG", QByteArray::fromStdString(config->str()));
    data->addCompany("ABC");
    auto rootDb = data->openRoot();
    QVERIFY(users::addUser(*rootDb, {"ALI", "Ali Veli", "x", "test"}));
    users::grantRights(*rootDb, "ALI", users::allRightCodes());
    auto company = db::Database::open(data->companyFolder("ABC"), db::Database::Mode::MustExist);
    QVERIFY(company);
    // One card is inserted before the move. The browser must then show exactly one row on the
    // server.
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = "100";
    k.Adi = "Masa";
    db::KartRepository(**company).insert(k);
    server = std::make_unique<test::EngineFolder>(db::Engine::PostgreSQL);
    root = server->sub("DATA");
    // Copies the local root to the server root DATA. The recording prompter answers any question
    // the move asks.
    auto moved = db::migrateToServer(data->root(), root, prompter);
    QVERIFY2(moved, moved.message().c_str());
  }

  void mainWindowWorksOnTheCompanyOfAServerRootAndSavesACardThere() {
    // The root is opened by its server address, with the alias file kept in the temporary
    // configuration folder.
    auto opened = openNamedRootAtStartup(root, rootAliasFile(config->str(), root), prompter);
    QVERIFY2(opened, opened.message().c_str());
    Session s = std::move(opened).value();
    QVERIFY(users::loginToSession(s, *s.rootDb, "ALI", "x"));
    TfrmMain::Options o;
    o.commandLineCompany = "ABC";
    o.configFolder = config->str();
    o.programFolder = config->str();
    TfrmMain w(s, o);
    // Registers the workstation before finishStartUp, the same order the main-window tests use.
    QVERIFY(w.registerWorkstation());
    QVERIFY(w.finishStartUp());
    QCOMPARE(w.companyLabel(), QString("ABC : ABC A.Ş."));
    QCOMPARE(s.values.companyFolder, db::companyFolderOf(root, "ABC"));
    w.resize(1100, 700);
    w.show();
    test::screenshot(w, "sunucu_ana_pencere");

    TfrmKartBrowse browser(s, 0, nullptr, &prompter);
    browser.show();
    QCOMPARE(browser.model()->rowCount(), 1);
    test::screenshot(browser, "sunucu_kart_listesi");
    // The key of the focused card opens the same card in the card form.
    const long long ulas = browser.focusedUlas();
    TfrmKart card(s, ulas, nullptr, &prompter);
    card.show();
    auto* adi = qobject_cast<QLineEdit*>(card.field("Adi"));
    QVERIFY(adi);
    QCOMPARE(adi->text(), QString("Masa"));
    adi->setText("Masa ve Sandalye");
    // setText does not emit textEdited, so both signals are emitted by hand, as a user's typing
    // would produce them.
    emit adi->textEdited(adi->text());
    emit adi->editingFinished();
    QVERIFY(card.save());
    test::screenshot(card, "sunucu_kart");
    // The company is opened again, separately, so the saved name is read back from the server
    // itself.
    auto onServer = db::Database::open(db::companyFolderOf(root, "ABC"), db::Database::Mode::MustExist);
    QVERIFY(onServer);
    QCOMPARE(db::KartRepository(**onServer).find(ulas)->Adi, std::string("Masa ve Sandalye"));
    // Closing without the question keeps a confirmation box from blocking the test.
    w.closeWithoutQuestion();
    w.close();
  }

  void cleanup() {
    // The server is reset before the local data root.
    server.reset();
    data.reset();
  }
};

QTEST_MAIN(ServerRootTest)
#include "server_root_test.moc"
