// Asking the host, and learning a word later that the host did not accept when it was asked.
#include "learning/model/requests.h"

#include "learning/model/access.h"
#include "learning/model/room.h"
#include "learning/model/word_search.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

// Moves on to the oldest item of a ring, which becomes the newest.
auto& advance(auto& ring, uint32_t& newest) {
  newest = static_cast<uint32_t>((newest + 1) % ring.size());
  return ring[newest];
}

bool isHandled(const ModelState& model, LUMAWDLMRequest& request) {
  return model.pfDLMRequestCallback(model.dwDLMRequestUserData, &request) == 0;
}

LUMStatus learnAskedWord(ModelState& model, LUMAWDLMExplicitEntry& entry) {
  if (entry.bLearned || entry.word.wLen == 0) return LUMSTATUS_BAD_PARAM;
  entry.bLearned = true;
  _LUMAW_DLM_MakeRoom(model, /*additions=*/1);
  _LUMAW_DLM_AddOrUpdateWord(
      model, {entry.word.text(), entry.wCategory, entry.wLanguage, /*count=*/1, kLevelTrusted, CountMode::Additive});
  return LUMSTATUS_NONE;
}

}  // namespace

bool _LUMAW_DLM_RequestLearnConfirmation(ModelState& model, SymbView word, uint16_t language) {
  const uint32_t hash = _LUMAW_DLM_HashWord(word);
  auto& declined = model.adwDLMDeclinedHashes;
  if (!model.pfDLMRequestCallback || std::find(declined.begin(), declined.end(), hash) != declined.end()) return false;

  LUMAWDLMExplicitEntry& entry = advance(model.aDLMExplicit, model.dwDLMExplicitNewest);
  entry = {.wCategory = kBuiltInCategory, .wLanguage = language, .dwId = ++model.dwDLMExplicitLastId};
  entry.word.setText(word);

  LUMAWDLMRequest request{LUMAW_DLM_REQUEST_LEARN, kBuiltInCategory, language, entry.word.wLen, entry.word.sString};
  if (!isHandled(model, request)) return false;
  if (request.dwAnswer == 0) {
    advance(declined, model.dwDLMDeclinedNext) = hash;
    return false;
  }
  entry.bLearned = true;
  return true;
}

bool requestRoom(ModelState& model, uint16_t category, uint16_t language) {
  if (!model.pfDLMRequestCallback) return false;
  const uint16_t wordsBefore = model.pDLM->wordCount;
  LUMAWDLMRequest request{LUMAW_DLM_REQUEST_ROOM, category, language};
  // The callback is free to call into the model, even to detach it.
  return isHandled(model, request) && model.pDLM && model.pDLM->wordCount < wordsBefore;
}

void forgetAskedWords(ModelState& model) {
  LUMAWDLMExplicitEntry spent{};
  spent.bLearned = true;
  model.aDLMExplicit.fill(spent);
  model.dwDLMExplicitNewest = 0;
  model.dwDLMExplicitLastId = 0;
}

}  // namespace zo::dlm

using namespace zo;
using namespace zo::dlm;

LUMStatus LUMAWDLMRegisterForRequests(LUMAWEngineInfo* engine, LUMAWDLMRequestCallback callback, uintptr_t userData) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  modelOf(*engine).pfDLMRequestCallback = callback;
  modelOf(*engine).dwDLMRequestUserData = userData;
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWDLMExplicitLearningAddRecentWord(LUMAWEngineInfo* engine, uint32_t id) {
  if (const LUMStatus status = checkModel(engine)) return status;
  for (LUMAWDLMExplicitEntry& entry : modelOf(*engine).aDLMExplicit) {
    if (entry.dwId == id) return learnAskedWord(modelOf(*engine), entry);
  }
  return LUMSTATUS_BAD_PARAM;
}

LUMStatus LUMAWDLMExplicitLearningAddLastWord(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = checkModel(engine)) return status;
  ModelState& model = modelOf(*engine);
  return learnAskedWord(model, model.aDLMExplicit[model.dwDLMExplicitNewest]);
}
