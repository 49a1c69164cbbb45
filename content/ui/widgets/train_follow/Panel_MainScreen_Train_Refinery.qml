import QtQuick
import Lumex.Widgets

// The panel of a followed train out to a refinery.
FollowPanel { collects: true }
