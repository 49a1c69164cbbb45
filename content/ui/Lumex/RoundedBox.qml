import QtQuick

// A box of one colour with rounded corners, a disc when the radius is half its side, and a border inside its edge,
// as a rectangle draws it. It is drawn from pictures in the interface's shared atlas, so that boxes, icons and
// pictures side by side cost one draw between them under any scale or turn, where a rectangle's smoothed edges cost
// one each. A colour's own alpha fades the box, which keeps it in the batch of its neighbours where an opacity would
// not. A box whose width changes, such as a pill round a text or a bar that fills, `stretches`: it is drawn in three
// slices, its two ends and a middle that widens, so that a new width needs no new picture.
//
// A raised control's face and the lip under it are one box in one picture: with a `lipColor`, the face is the box's
// look `faceHeight` high from the top, and under it lies a box of the same width and corners in the lip's colour, from
// `lipTop` down to the bottom. A lipped box that fades shows its face as one: only what lies under the box shows
// through, not the lip.
Item {
    id: box
    property real radius: 0
    property color color: "white"
    property color borderColor: Qt.rgba(0, 0, 0, 0)
    property real borderWidth: 0
    property bool stretches: false
    property color lipColor: Qt.rgba(0, 0, 0, 0)
    property real lipTop: 0
    property real faceHeight: height

    readonly property int corner: Math.max(1, Math.ceil(radius), Math.ceil(borderWidth))
    readonly property int shownHeight: Math.max(0, Math.round(height))
    // Narrower than its two ends, a stretching box is drawn whole, as at its own size.
    readonly property bool sliced: stretches && width >= 2 * corner + 2
    // A box of no colour, with no border and no lip, draws nothing.
    readonly property bool blank: color.a === 0 && !(borderWidth > 0 && borderColor.a > 0) && lipColor.a === 0
    // The pictures are made in the window's pixels, the scale first in the address.
    readonly property string look: "image://shape/" + pixelsPerUnit + "/" + radius + "/" + argb(color) + "/"
                                   + argb(borderWidth > 0 ? borderColor : Qt.rgba(0, 0, 0, 0)) + "/" + borderWidth + "/"
    readonly property string lip: lipColor.a > 0
                                  ? "/" + within(faceHeight) + "/" + within(lipTop) + "/" + argb(lipColor) : ""

    // A height inside the picture, which a box laid out smaller than its lip leaves no room for.
    function within(length) {
        return Math.min(shownHeight, Math.max(0, Math.round(length)))
    }

    function argb(colour) {
        const hex = value => ("0" + Math.round(value * 255).toString(16)).slice(-2)
        return hex(colour.a) + hex(colour.r) + hex(colour.g) + hex(colour.b)
    }

    // A picture's source follows the form the box takes, not whether it shows: a box that hides with its screen keeps
    // its pictures, and the screen shown again draws them without making and uploading each one anew. Each source
    // tests the size it names itself, as a property that tests it may not have caught up with a new size yet.
    //
    // Each picture has a clear unit round its part of the box.
    //
    // The first picture is the whole box, or a sliced box's left end; the middle and the right end, which only a box
    // that stretches can need, are made for such a box alone.
    Image {
        visible: !box.blank && (box.sliced || (box.width > 0 && box.height > 0))
        x: -1
        y: -1
        width: box.sliced ? box.corner + 2 : box.width + 2
        height: box.height + 2
        source: box.blank ? ""
                : box.sliced ? box.look + "left/0x" + box.shownHeight + box.lip
                : box.width > 0 && box.height > 0
                ? box.look + "whole/" + Math.round(box.width) + "x" + box.shownHeight + box.lip : ""
    }
    Loader {
        active: box.stretches
        // The right end stands just past the middle, which may be no wide at all: the middle stays shown then, with no
        // picture, so that the end it carries shows.
        sourceComponent: Image {
            visible: !box.blank && box.sliced
            x: box.corner + 1
            y: -1
            width: box.width - 2 * box.corner - 2
            height: box.height + 2
            source: !box.blank && box.sliced && width > 0 ? box.look + "middle/0x" + box.shownHeight + box.lip : ""
            Image {
                x: parent.width
                width: box.corner + 2
                height: box.height + 2
                source: !box.blank && box.sliced ? box.look + "right/0x" + box.shownHeight + box.lip : ""
            }
        }
    }
}
