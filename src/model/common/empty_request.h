// The request of an action that needs nothing but its name, such as a load: it travels as an empty record.
#pragma once

#include <boost/describe.hpp>

namespace Tavrin::Lumex {

struct EmptyRequest {};
BOOST_DESCRIBE_STRUCT(EmptyRequest, (), ())

}  // namespace Tavrin::Lumex
