/*
 * Builds the main window's fixed-format texts from the product version, the signed-in user, the
 * active company and the accounting year. Each function only joins its inputs with Turkish labels
 * and reads no other state.
 */
#include "app/shell_texts.h"

#include "common/turkish.h"

namespace orv::app {

std::string displayVersion(const std::string& productVersion) {
  const auto parts = split(productVersion, '.');
  // A version without a dot is returned as given, and an empty one as "1.00".
  if (parts.size() < 2) return productVersion.empty() ? "1.00" : productVersion;
  std::string v = parts[0] + "." + parts[1];
  if (parts.size() >= 3) v += parts[2];
  return v;
}

std::string versionLabel(const std::string& productVersion) {
  return "Ver " + displayVersion(productVersion) + "    ";
}

std::string manualNotOpenedText(const std::string& manualFile) {
  return "Kullanım kılavuzu tarayıcıda açılamadı.\rKılavuzu şu dosyadan açabilirsiniz:\r" +
         manualFile;
}

std::string userLabel(const KullaniciBilgileri& user) {
  return "Kullanıcı : " + user.fullName + " (" + user.userName + ")";
}

std::string companyLabel(const ActiveCompany& company) {
  return company.name + " : " + company.title;
}

std::string mainCaption(const std::string& company, int accountingYear) {
  return std::string(kWindowCaption) + "  (" + company + " - " + std::to_string(accountingYear) +
         ")";
}

}  // namespace orv::app
