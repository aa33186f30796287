#pragma once

// What the game needs of its content beyond well-formed fields: a location has rooms and a
// template, every room has a checkpoint, look pools have looks, characters walk, floors fit
// the navigation mesh, no two content ids make one stored key. The start-up
// check refuses content that breaks one of these, so it never fails in play.
class ContentRules {
public:
    // Registers the rules with the content registry; calling it again changes nothing.
    static void Register();
};
