// Reading and storing the approval date of the active company.
#include "depreciation/period_approval.h"

namespace orv::depreciation {

// Returns nullopt without any query when there is no root database or no company name. A missing
// FIRMA row and a database failure also give nullopt, so callers cannot tell these cases apart.
std::optional<Date> kayitliOnayTarihi(const Session& session) {
  if (!session.rootDb || session.company.name.empty()) return std::nullopt;
  try {
    auto st = session.rootDb->prepare("SELECT \"OnayTarihi\" FROM \"FIRMA\" WHERE \"Adi\" = ?1");
    st.bind(1, session.company.name);
    if (!st.step()) return std::nullopt;
    return st.getDate(0);
  } catch (const db::DbError&) {
    return std::nullopt;
  }
}

// The session is updated only when the read succeeds.
std::optional<Date> guncelOnayTarihi(Session& session) {
  const auto stored = kayitliOnayTarihi(session);
  if (stored) session.company.approvalDate = *stored;
  return stored;
}

// Checks the rights, then re-reads the stored date so that a change made elsewhere is compared
// against. An equal date passes, since only an earlier one needs kRightApprovalBack. Zero changed
// rows means no FIRMA row matched the name. The session takes the new date only after the UPDATE
// succeeds.
Status onayTarihiKaydet(Session& session, Date yeni, Prompter& prompter) {
  auto red = [&](std::string text) {
    prompter.message(MessageKind::Error, text);
    return Status::error(std::move(text));
  };
  if (!session.hasRight(kRightService) || !session.hasRight(kRightApproval))
    return red("Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
  const std::optional<Date> eski = guncelOnayTarihi(session);
  if (!eski) return red("Firma kaydı okunamadı: " + session.company.name);
  if (yeni < *eski && !session.hasRight(kRightApprovalBack))
    return red("Girdiğiniz Onay Tarihi, Önceden Yapılan Onay Tarihinden Küçük Bir Tarih Olamaz!");
  try {
    auto st = session.rootDb->prepare("UPDATE \"FIRMA\" SET \"OnayTarihi\" = ?1 WHERE \"Adi\" = ?2");
    st.bind(1, yeni).bind(2, session.company.name);
    st.run();
    if (session.rootDb->changes() == 0) return red("Firma kaydı bulunamadı: " + session.company.name);
  } catch (const db::DbError& e) {
    return red(std::string("Onay tarihi saklanamadı: ") + e.what());
  }
  session.company.approvalDate = yeni;
  return Status::ok();
}

}  // namespace orv::depreciation
