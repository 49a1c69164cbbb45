// Small records for the framework's tests.
#pragma once

#include <string>

#include <boost/describe.hpp>

#include "framework/protocol/records.h"

namespace Tavrin::Testing {

struct Wagon {
  Tavrin::Id Id = 0;
  std::string Cargo;
  int Count = 0;
};
// The order here is the order in which the members stand in JSON.
BOOST_DESCRIBE_STRUCT(Wagon, (), (Id, Cargo, Count))

struct CountChanged : ContextData {
  std::string Name;
  int Change = 0;
};
// Naming the base lets reflection reach the inherited members; the last list holds only the
// record's own.
BOOST_DESCRIBE_STRUCT(CountChanged, (ContextData), (Name, Change))

struct WagonSold : ContextData {
  Tavrin::Id WagonId = 0;
};
BOOST_DESCRIBE_STRUCT(WagonSold, (ContextData), (WagonId))

struct LoadRequest {
  Tavrin::Id WagonId = 0;
  int Count = 0;
};
BOOST_DESCRIBE_STRUCT(LoadRequest, (), (WagonId, Count))

struct LoadResult : Result {
  // The inherited constructors leave this at 0, so a service sets it afterwards.
  int Total = 0;
  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadResult, (Result), (Total))

void RegisterTestRecords();

}  // namespace Tavrin::Testing
