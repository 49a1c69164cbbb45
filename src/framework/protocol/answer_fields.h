// The fields that a successful answer must carry. An answer that comes over the network is outside input: the hub
// turns a success that lacks a record the client goes on to read into the refusal of an unreadable answer before any
// API sees it, so that it reaches the caller as the refusal it already handles and no copy is half changed. An answer
// names its required fields beside its description, by member (optional and shared fields only), in an overload found
// by its namespace; their names come from the description:
//
//   inline auto RequiredAnswerFields(const MineReplenishResult&) { return std::tuple{&MineReplenishResult::Mine}; }
//
// An answer that names none, nor has a base that does, is taken as it comes.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "framework/protocol/records.h"

namespace Tavrin {

inline std::tuple<> RequiredAnswerFields(const Result& /*answer*/) {
  return {};
}

namespace AnswerFieldsDetail {

template <typename T>
bool IsPresent(const std::optional<T>& field) {
  return field.has_value();
}

template <typename T>
bool IsPresent(const std::shared_ptr<T>& field) {
  return field != nullptr;
}

// The described name of a member, found by its pointer.
template <typename Answer, typename Member>
std::string_view NameOf(Member Answer::* pointer) {
  std::string_view name = "?";
  using Described = boost::describe::describe_members<Answer, boost::describe::mod_public>;
  boost::mp11::mp_for_each<Described>([&](auto member) {
    if constexpr (std::is_same_v<std::decay_t<decltype(member.pointer)>, Member Answer::*>) {
      if (member.pointer == pointer) {
        name = member.name;
      }
    }
  });
  return name;
}

}  // namespace AnswerFieldsDetail

// The described name of the first member of an answer record, its bases' included, that the answer's JSON object did
// not name; `named` holds the names it did. The server writes every member, nulls and defaults included, so a
// successful answer without one is thin: a default in its place (a level of 0) would be taken for the server's word.
template <typename Answer>
std::optional<std::string_view> MissingAnswerMember(std::span<const std::string_view> named) {
  std::optional<std::string_view> missing;
  using Described =
      boost::describe::describe_members<Answer, boost::describe::mod_public | boost::describe::mod_inherited>;
  boost::mp11::mp_for_each<Described>([&](auto member) {
    if (!missing && std::ranges::find(named, std::string_view(member.name)) == named.end()) {
      missing = member.name;
    }
  });
  return missing;
}

// The described name of the first required field that a successful answer lacks; none when it has them all, or when
// the answer is itself a refusal.
template <typename Answer>
std::optional<std::string_view> MissingAnswerField(const Answer& answer) {
  std::optional<std::string_view> missing;
  if (answer.HasError()) {
    return missing;
  }
  std::apply(
      [&](auto... fields) {
        (
            [&] {
              if (!missing && !AnswerFieldsDetail::IsPresent(answer.*fields)) {
                missing = AnswerFieldsDetail::NameOf(fields);
              }
            }(),
            ...);
      },
      RequiredAnswerFields(answer));
  return missing;
}

}  // namespace Tavrin
