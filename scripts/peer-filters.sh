# The Linux peers the stock styles are compared with, as the arguments of
# their commands; sourced by scripts/contact-sheet.sh and
# bench/run/style_sheets.sh, so both paint the same peers.
# G'MIC's painting filter.
peer_painting=(fx_painting 5,1,1,0,0,0)
# G'MIC's brushify. Its command takes no defaults of its own: without
# arguments it only prints a help line and exits with success, leaving no
# picture. So it is given the filter's own defaults: an ellipse brush, four
# sizes up to 64 pixels, twelve orientations, full light at a fifth,
# density 30 %.
peer_brushify=(fx_brushify 7,0.25,4,64,25,12,0,2,4,0.2,0.5,30,1,1,1,5,0,0.2,0)
# The drawing styles' peers: a graphite drawing and a light sketch.
peer_pencil=(pencilbw 0.3,60)
peer_sketch=(sketchbw ,)
# ImageMagick's oil paint.
peer_magick=(-paint 4)
