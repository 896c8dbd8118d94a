/*
 * Runs the data check after an abnormal end. It first waits for other workstations' login rows to
 * go, then sends server-hosted companies away with a note. It then asks the user and runs the
 * check tool through the given ToolRunner, turning its exit code into a message or into ending the
 * program. Every path returns Continue except one: the user declines to go on after errors were
 * found, and only then is this workstation's login row removed and EndProgram returned.
 */
#include "app/data_check.h"

#include <filesystem>

#include "data/integrity_check.h"

namespace fs = std::filesystem;

namespace orv::app {
namespace {

const char* kActiveUsers =
    "Programda Aktif Kullanıcılar Bulunmakta!\r\rİşleme Devam Etmek İçin Programda Olan "
    "Kullanıcılar Programdan Çıkmalı!\r\rLütfen Kullanıcıları Programdan Çıkartıp, İşleme "
    "Devam Ediniz.";
const char* kActiveUsersQuestion =
    "Programda Aktif Kullanıcılar Bulunmakta!\r\rİşleme Devam Etmek İstiyormusunuz?";

// More than one row means some workstation besides this one is logged in. A failed count reads as
// nobody else, so a storage error never stops the check here.
bool othersLoggedIn(db::Database& root) {
  auto n = loginRowCount(root);
  return n && *n > 1;
}

}  // namespace

std::string checkToolPath(const std::string& programFolder) {
#ifdef _WIN32
  return (fs::path(programFolder) / "orvcheck.exe").string();
#else
  return (fs::path(programFolder) / "orvcheck").string();
#endif
}

std::vector<std::string> checkToolArguments(const std::string& companyFolder) {
  return {"-Q+", "-R1", "/A" + companyFolder};
}

CheckEnd runDataCheck(const DataCheckInput& in, const ToolRunner& run, Prompter& prompter) {
  if (othersLoggedIn(in.root)) {
    prompter.message(MessageKind::Warning, kActiveUsers);
    // Counted again after the warning. If the others left while the message was open, the check
    // goes on without the question.
    if (othersLoggedIn(in.root) &&
        prompter.confirm(MessageKind::Confirmation, kActiveUsersQuestion) != Answer::Yes)
      return CheckEnd::Continue;
  }
  if (db::isServerAddress(in.companyFolder)) {
    prompter.message(MessageKind::Information, db::serverCheckNote(in.companyFolder));
    return CheckEnd::Continue;
  }
  std::error_code ec;
  // A missing tool, or an error while looking for it, skips the check without a word.
  if (!fs::is_regular_file(in.toolPath, ec)) return CheckEnd::Continue;
  if (prompter.confirm(MessageKind::Confirmation,
                       "Genel Demirbas Programı Verilerini Kontrol Etmek İstiyormusunuz?") !=
      Answer::Yes)
    return CheckEnd::Continue;
  Result<int> code = run(in.toolPath, checkToolArguments(in.companyFolder));
  if (!code) {
    prompter.message(MessageKind::Error, code.message());
    return CheckEnd::Continue;
  }
  // -2 means the files were in use and nothing was checked. Any other negative code means errors
  // were found. Zero and positive codes pass without a message.
  if (*code == -2) {
    prompter.message(MessageKind::Warning, "Dosyalar Kullanımda Kontrol İşlemi Yapılmadı!");
  } else if (*code < 0) {
    if (prompter.confirm(MessageKind::Confirmation,
                         "İşlemlerde Hata Bulundu! Devam Etmek İstiyormusunuz?") != Answer::Yes) {
      // false makes the removal unconditional, even if another local instance of this workstation
      // is running.
      removeLogin(in.root, in.workstation, false);
      return CheckEnd::EndProgram;
    }
  }
  return CheckEnd::Continue;
}

}  // namespace orv::app
