import QtQuick
import Lumex

// A toast near the top of the screen: it drops in, waits, and rises away; "Hide" sends it away early. The simple style
// is the message alone; the full one carries the kind's icon and colour.
Item {
    id: root
    // "default", "success", "warning" or "error".
    property string toastKind: "default"
    property bool simple: false
    // A long message wraps within this width.
    readonly property real maxWidth: parent ? Math.min(1200, parent.width - 2 * Theme.spacing) : 1200
    readonly property color accent: toastKind === "success" ? Theme.go
        : toastKind === "warning" ? Theme.collect : toastKind === "error" ? Theme.stop : Theme.tray
    readonly property string iconKey: toastKind === "success" ? "Icon_Check"
        : toastKind === "warning" ? "Icon_Exclamation" : toastKind === "error" ? "Icon_Close" : "Icon_Info"

    // A destination's card stands at the top left, where a toast drops in: on a screen too narrow to centre the toast
    // clear of the card (4:3), it is centred over the room right of the card, when it fits there.
    readonly property real cardClear: Theme.spacing + 580 + Theme.gap
    x: {
        if (!parent)
            return 0
        const centred = (parent.width - width) / 2
        if (centred >= cardClear)
            return centred
        const room = parent.width - cardClear - Theme.spacing
        return room >= width ? cardClear + (room - width) / 2 : centred
    }
    // Below the top bar, unless a shown headline stands there.
    readonly property real dropAt: 150
    y: {
        message.text
        ToastRoom.headlines
        return clearOfHeadlines()
    }
    width: pill.width
    height: pill.height

    // Where the toast drops in, clear of every shown headline; measured as each message is set, so that it does not
    // move while it is read.
    function clearOfHeadlines() {
        if (!parent)
            return dropAt
        const shown = item => {
            for (let each = item; each; each = each.parent) {
                if (!each.visible)
                    return false
            }
            return item.text !== ""
        }
        let top = dropAt
        for (const headline of ToastRoom.headlines) {
            if (!headline || !shown(headline))
                continue
            const place = headline.mapToItem(parent, 0, 0)
            const headlineTop = place.y
            const headlineBottom = place.y + headline.height
            if (x >= place.x + headline.width || x + width <= place.x)
                continue
            if (top < headlineBottom + Theme.gap && top + height > headlineTop - Theme.gap) {
                const above = headlineTop - Theme.gap - height
                top = above >= Theme.gap ? above : headlineBottom + Theme.gap
            }
        }
        return top
    }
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
