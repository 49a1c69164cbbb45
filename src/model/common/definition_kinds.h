// Every kind of definition that the game ships, as the features declare them (`RegisterFeatureModels`): its record, the
// data key of its file (`content/definitions/<DataKey>.json`) and who reads it. The server reads them in the order of
// their places and sends the client's in it, which fixes the content's version; the client knows the kinds that it
// reads, and the content check loads them all.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/common/feature_models.h"

namespace Tavrin::Lumex {

namespace DefinitionKindsDetail {

// Takes the kinds of definition that the features declare and puts each visit at its kind's place.
template <typename Visit>
class ByPlace {
 public:
  explicit ByPlace(Visit& visit) : visit(visit) {}

  template <typename Record>
  void Add(const DefinitionKind<Record>& kind) {
    if (kind.Place < 0) {
      throw std::logic_error(std::string("The definitions ") + kind.DataKey + " have no place");
    }
    const auto place = static_cast<std::size_t>(kind.Place);
    if (place >= visits.size()) {
      visits.resize(place + 1);
    }
    if (visits[place]) {
      throw std::logic_error(std::string("The definitions ") + kind.DataKey + " take a place already taken");
    }
    visits[place] = [this, kind] { visit.template operator()<Record>(kind.DataKey, kind.Readers); };
  }

  void Add(const PlacedKind& /*kind*/) {}

  // Every place from the first must be taken: a gap is a kind left out.
  void Run() const {
    for (std::size_t place = 0; place < visits.size(); ++place) {
      if (!visits[place]) {
        throw std::logic_error("No kind of definition takes the place " + std::to_string(place));
      }
      visits[place]();
    }
  }

 private:
  Visit& visit;
  std::vector<std::function<void()>> visits;
};

}  // namespace DefinitionKindsDetail

// Runs `visit.template operator()<T>(dataKey, readers)` on each kind, in the order of their places.
template <typename Visit>
void ForEachDefinitionKind(Visit&& visit) {
  DefinitionKindsDetail::ByPlace<std::remove_reference_t<Visit>> kinds(visit);
  RegisterFeatureModels(kinds);
  kinds.Run();
}

}  // namespace Tavrin::Lumex
