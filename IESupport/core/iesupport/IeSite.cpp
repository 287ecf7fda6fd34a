/*
 * Reduces page addresses to scheme and host and compares them. The port is dropped, so two ports
 * of one host count as the same site.
 */
#include "iesupport/IeSite.h"

#include <cctype>

namespace qk::ie {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can have.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The authority's host: user information and port dropped, IPv6 brackets kept.
std::string_view HostOf(std::string_view authority) {
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        return close == std::string_view::npos ? authority : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

}  // namespace

std::string IeSiteOf(std::string_view address) {
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || address.substr(colon + 1, 2) != "//") return std::string(address);
    std::string_view authority = address.substr(colon + 3);
    // Cut before HostOf runs, since an "@" or ":" in the path would otherwise be taken for part of
    // the authority. "user@Host:8443/a" becomes "user@Host:8443" and then "host".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    return Lower(address.substr(0, colon)) + "://" + Lower(HostOf(authority));
}

bool IeSameSite(std::string_view a, std::string_view b) {
    const auto hasAuthority = [](std::string_view s) {
        const size_t colon = s.find(':');
        return colon != std::string_view::npos && s.substr(colon + 1, 2) == "//";
    };
    // Without this test two equal "about:" addresses would match, because IeSiteOf returns them
    // whole.
    if (!hasAuthority(a) || !hasAuthority(b)) return false;
    const std::string site = IeSiteOf(a);
    // "file://" has an empty host; two such addresses are one site.
    return site == IeSiteOf(b);
}

}  // namespace qk::ie
