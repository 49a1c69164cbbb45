// What the platform plugins of the library hand back to the app: the result of a successful social-network login,
// and one push notification. Both are made empty and filled by the plugin that produces them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"

namespace Ombrel {

// An access token of the social network, fixed once it is issued.
class FacebookAccessToken {
 public:
  FacebookAccessToken() = default;
  FacebookAccessToken(std::string tokenString, std::string userId, Tavrin::DateTime expirationTime,
                      std::vector<std::string> permissions)
      : tokenString(std::move(tokenString)),
        userId(std::move(userId)),
        expirationTime(expirationTime),
        permissions(std::move(permissions)) {}

  const std::string& TokenString() const { return tokenString; }
  const std::string& UserId() const { return userId; }
  Tavrin::DateTime ExpirationTime() const { return expirationTime; }
  // The permissions the player granted.
  const std::vector<std::string>& Permissions() const { return permissions; }

 private:
  std::string tokenString;
  std::string userId;
  Tavrin::DateTime expirationTime;
  std::vector<std::string> permissions;

  BOOST_DESCRIBE_CLASS(FacebookAccessToken, (), (), (), (tokenString, userId, expirationTime, permissions))
};

// What the social plugin's LoginSuccess hands its handlers.
struct FacebookLoginResult {
  FacebookAccessToken accessToken;
};
BOOST_DESCRIBE_STRUCT(FacebookLoginResult, (), (accessToken))

// One notification that the push plugin holds.
struct Push {
  std::string text;
  // The payload that the sender attached.
  std::string additionalData;
  // The time of the notification as the plugin gives it.
  std::string when;
  std::string type;
};
BOOST_DESCRIBE_STRUCT(Push, (), (text, additionalData, when, type))

}  // namespace Ombrel
