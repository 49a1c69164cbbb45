import QtQuick
import Lumex

// A toast near the top of the screen: it drops in, waits, and rises away; "Hide" sends it away early. The simple style
// is the message alone; the full one carries the kind's icon and colour.
//
// The root is a mere anchor, of no size, wherever the pool that hands toasts out puts it (a toast taken again from the
// pool comes back at its parent's centre); the toast itself places itself against the root's parent, from the very
// frame it shows.
Item {
    id: root
    width: 0
    height: 0
    // "default", "success", "warning" or "error".
    property string toastKind: "default"
    property bool simple: false
    // A long message wraps within this width.
    readonly property real maxWidth: room ? Math.min(1200, room.width - 2 * Theme.spacing) : 1200
    // What the toast stands in: the layer of toasts that holds the root.
    readonly property Item room: parent
    readonly property color accent: toastKind === "success" ? Theme.go
        : toastKind === "warning" ? Theme.collect : toastKind === "error" ? Theme.stop : Theme.tray
    readonly property string iconKey: toastKind === "success" ? "Icon_Check"
        : toastKind === "warning" ? "Icon_Exclamation" : toastKind === "error" ? "Icon_Close" : "Icon_Info"

    Script { type: "ToastMessage"; fields: ({ text: message, animator: animator }) }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Hide", Kind: "Trigger" }]
        layers: [{
            Name: "Toast", Entry: "Show",
            States: [
                { Name: "Show", Tag: "show", Duration: 0.15, Next: "Wait" },
                { Name: "Wait", Tag: "wait", Duration: 3.2, Next: "Hide" },
                { Name: "Hide", Tag: "hide", Duration: 0.25 }
            ],
            Transitions: [{ From: "Any", To: "Hide", Trigger: "Hide" }]
        }]
        events: [{ State: "Hide", Time: 1, Name: "AnimationCompleted" }]
    }
    Item {
        id: toast
        // Centred, unless a panel aside stands there, such as a destination's card at the top left of a screen too
        // narrow to centre the toast clear of it (4:3): then centred over the room beside the panel, when it fits there.
        x: {
            message.text
            ToastRoom.asides
            return besideAsides() - root.x
        }
        // Below the top bar, unless a shown headline stands there.
        readonly property real dropAt: 150
        y: {
            message.text
            ToastRoom.headlines
            return clearOfHeadlines() - root.y
        }
        width: pill.width
        height: pill.height

        // Whether an item is drawn: it and all that hold it are visible.
        function drawn(item) {
            for (let each = item; each; each = each.parent) {
                if (!each.visible)
                    return false
            }
            return true
        }
        function besideAsides() {
            if (!root.room)
                return 0
            const centred = (root.room.width - width) / 2
            let left = centred
            for (const aside of ToastRoom.asides) {
                if (!aside || !drawn(aside))
                    continue
                const place = aside.mapToItem(root.room, 0, 0)
                const right = place.x + aside.width + Theme.gap
                const covers = left < right && left + width > place.x && dropAt < place.y + aside.height
                    && dropAt + height > place.y
                const spare = root.room.width - right - Theme.spacing
                if (covers && spare >= width)
                    left = right + (spare - width) / 2
            }
            return left
        }
        // Where the toast drops in, clear of every shown headline; measured as each message is set, so that it does not
        // move while it is read, and again when a headline comes, goes or moves (a narrator's window that comes up
        // under a toast already shown).
        function clearOfHeadlines() {
            if (!root.room)
                return dropAt
            const shown = item => drawn(item) && item.text !== ""
            let top = dropAt
            for (const headline of ToastRoom.headlines) {
                if (!headline || !shown(headline))
                    continue
                // Read so that the place follows a headline that moves; the mapping alone is not watched.
                headline.x
                headline.y
                const place = headline.mapToItem(root.room, 0, 0)
                const headlineTop = place.y
                const headlineBottom = place.y + headline.height
                const left = x + root.x
                if (left >= place.x + headline.width || left + width <= place.x)
                    continue
                if (top < headlineBottom + Theme.gap && top + height > headlineTop - Theme.gap) {
                    const above = headlineTop - Theme.gap - height
                    top = above >= Theme.gap ? above : headlineBottom + Theme.gap
                }
            }
            return top
        }

        opacity: animator.state === "Show" ? animator.progress : animator.state === "Hide" ? 1 - animator.progress : 1
        transform: Translate {
            y: animator.state === "Show" ? -40 * (1 - animator.progress) : animator.state === "Hide" ? -40 * animator.progress : 0
        }

        // The darker lip under the pill, as under every raised surface, so that it stands off any backdrop.
        Rectangle {
            width: pill.width
            height: pill.height
            y: Theme.lipHeight
            radius: pill.radius
            color: Theme.shade
        }

        Rectangle {
            id: pill
            width: Math.min(row.implicitWidth + 2 * Theme.spacing, root.maxWidth)
            height: Math.max(Theme.controlHeight, row.implicitHeight + 2 * Theme.gap)
            radius: Math.min(height / 2, Theme.controlHeight / 2)
            color: Theme.tray
            // A light edge for the plain toasts, the kind's colour for the others: readable over the dark screens too.
            border.width: 4
            border.color: root.simple || root.toastKind === "default" ? Theme.card : root.accent

            Row {
                id: row
                anchors.centerIn: parent
                spacing: Theme.gap
                Rectangle {
                    id: badge
                    visible: !root.simple
                    width: 52
                    height: 52
                    radius: 26
                    color: root.toastKind === "default" ? Theme.premium : root.accent
                    anchors.verticalCenter: parent.verticalCenter
                    Icon { key: root.iconKey; anchors.centerIn: parent; width: 36; height: 36 }
                }
                Label {
                    id: message
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, root.maxWidth - 2 * Theme.spacing - (badge.visible ? badge.width + Theme.gap : 0))
                    color: Theme.onColour
                    font.pixelSize: Theme.textSize
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
