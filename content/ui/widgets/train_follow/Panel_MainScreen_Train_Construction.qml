import QtQuick
import Lumex.Widgets

// The panel of a followed train out to a building site.
FollowPanel { giver: true }
