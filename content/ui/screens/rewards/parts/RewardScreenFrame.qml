import QtQuick
import Lumex
import Lumex.Widgets

// The layout every reward screen shares: a title over a row of reward items, the claim button and, where the screen
// offers one, the video bonus with its countdown. `extra` holds what a screen adds above the title.
Item {
    id: frame
    property alias title: title
    property alias items: items
    property alias claimButton: claim
    property alias watchAdButton: watch
    property alias watchAdTimer: countdown
    property alias animator: animator
    property alias header: header.data
    property real headerHeight: 0

    anchors.fill: parent

    function shownItems(children) {
        return Array.prototype.filter.call(children, child => child.visible)
    }

    // The width of the lines and the scale that show the `shown` items whole in `room` wide and `roomHigh` high,
    // drawn as large as they can be, in as few lines as that takes and those as even as they can be: the lines are
    // tried as long as each of the first line's items in turn, and filled in order as a Flow fills them.
    function fitItems(shown, room, roomHigh) {
        const gap = Theme.spacing
        let best = { width: 0, scale: 0, lines: 0 }
        let firstLine = -gap
        for (const item of shown) {
            firstLine += gap + item.width
            let widest = 0
            let lineWidth = -gap
            let height = 0
            let lineHeight = 0
            let lines = 1
            for (const next of shown) {
                if (lineWidth >= 0 && lineWidth + gap + next.width > firstLine) {
                    widest = Math.max(widest, lineWidth)
                    height += lineHeight + gap
                    ++lines
                    lineWidth = -gap
                    lineHeight = 0
                }
                lineWidth += gap + next.width
                lineHeight = Math.max(lineHeight, next.height)
            }
            widest = Math.max(widest, lineWidth)
            height += lineHeight
            const scale = Math.min(1, room / widest, Math.max(roomHigh, lineHeight) / height)
            const sameScale = Math.abs(scale - best.scale) < 1e-6
            if ((!sameScale && scale > best.scale)
                    || (sameScale && (lines < best.lines || (lines === best.lines && widest < best.width))))
                best = { width: widest, scale: scale, lines: lines }
        }
        return best.width > 0 ? best : { width: 0, scale: 1 }
    }

    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }]
        layers: [{
            Name: "Screen", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "hide" },
                { Name: "Show", Tag: "show", Duration: 0.25, Next: "Shown" },
                { Name: "Shown", Tag: "ShowStatic" }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }]
        }]
    }
    readonly property real shown: animator.state === "Hidden" ? 0 : animator.state === "Show" ? animator.progress : 1

    Rectangle {
        anchors.fill: parent
        color: Theme.rewardShade
        opacity: frame.shown
        MouseArea { anchors.fill: parent }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacing
        spacing: Theme.spacing
        opacity: frame.shown

        Item {
            id: header
            width: parent.width
            height: frame.headerHeight
        }
        Label {
            id: title
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.onColour
            font.pixelSize: Theme.headingSize + 12
            wrapMode: Text.WordWrap
            Component.onCompleted: ToastRoom.keepClear(this)
            Component.onDestruction: ToastRoom.release(this)
        }
        // As many lines of items as it takes for all of them to show, each line as full as the next, the whole
        // made smaller when the lines would run past the screen: a reward of several levels at once has thirty.
        Item {
            width: parent.width
            height: items.height * items.scale
            Flow {
                id: items
                readonly property var fit: frame.fitItems(frame.shownItems(children), parent.width,
                                                           frame.height - frame.headerHeight - title.height
                                                           - buttons.height - 5 * Theme.spacing)
                // Scaled about its centre, which stays the centre of the room it is given.
                anchors.centerIn: parent
                spacing: Theme.spacing
                width: fit.width
                height: Math.max(250, implicitHeight)
                scale: fit.scale
            }
        }
        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton {
                id: claim
                text: "Claim"
                width: 320
            }
            PriceButton {
                id: watch
                text: "Watch"
                variant: "premium"
                visible: false
            }
            Item {
                id: countdown
                visible: false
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
                    color: Theme.onColour
                    font.pixelSize: Theme.textSize
                }
            }
        }
    }
}
