#pragma once
// The code that runs inside a page, in an isolated world of our own: page
// scripts can neither see it nor change the DOM methods it calls. One function
// with an operation name; every operation of a document is one round trip.

namespace qk::ie {

// function(op, arg): "info" {url, title, ready}; "body" the body's size; "snap" the whole document
// (forms with their elements, INPUT elements, frame owners, element records);
// "apply" queued writes; "act" click or focus; "at" the element at a point;
// "view" the viewport's size and its offset inside the browser window; "fill" a whole fill of the
// document (match, write, and what it matched; see InPageFillRequest).
extern const char* const kPageScript;

}  // namespace qk::ie
