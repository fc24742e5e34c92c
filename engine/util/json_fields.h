#pragma once

#include <string_view>
#include <tuple>

namespace engine {

// A record declares its JSON form with a static Fields() listing its keys in writing order:
//
//   struct ProjectileModel {
//       int Knife = 0;
//       int Balloon = 0;
//       static constexpr auto Fields() {
//           using R = ProjectileModel;
//           return std::tuple{engine::Field{"Knife", &R::Knife},
//                             engine::Field{"Balloon", &R::Balloon}};
//       }
//   };
//
// Reading (json_record.h) matches keys without regard to ASCII case, an exact match first;
// a missing key leaves the member as the constructor made it; undeclared keys are ignored,
// or kept when the record lists ExtraKeys. Writing puts the declared keys in this order.
template <class Record, class Member>
struct Field {
    constexpr Field(std::string_view key, Member Record::*member) : key(key), member(member) {}

    std::string_view key;
    Member Record::*member;
};

// Keeps every key the record does not declare, with its JSON value, in a member of type
// engine::JsonValues (exact-case keys). Written back after the declared fields.
template <class Record, class Member>
struct ExtraKeys {
    constexpr explicit ExtraKeys(Member Record::*member) : member(member) {}

    Member Record::*member;
};

template <class T>
concept JsonRecord = requires {
    T::Fields();
};

}  // namespace engine
