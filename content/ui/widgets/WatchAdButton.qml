import QtQuick
import Lumex
import Lumex.Widgets

// A button that plays a video for a reward, and the time until the next one may be watched.
Row {
    id: root
    spacing: Theme.gap

    Script { type: "WatchAdButtonComponent"; fields: ({ watchAdButton: watch, watchAdTimer: countdown }) }

    GameButton {
        id: watch
        text: "Watch"
        variant: "premium"
        width: 240
        iconKey: "Icon_Camera"
    }
    Item {
        id: countdown
        width: 200
        height: Theme.controlHeight
        Script { type: "TimerGroup"; fields: ({ amount: time, icon: clock }) }
        IconStrokeGroup {
            id: clock
            width: 52
            height: 52
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: time
            anchors.left: clock.right
            anchors.leftMargin: Theme.gap / 2
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: Theme.smallTextSize
        }
    }
}
