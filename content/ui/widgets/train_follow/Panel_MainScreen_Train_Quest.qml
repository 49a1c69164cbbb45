import QtQuick
import Lumex.Widgets

// The panel of a followed train out to a quest station or an event quest.
FollowPanel { giver: true }
