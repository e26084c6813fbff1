#!/usr/bin/perl
# Turns a text pixel map (app-icon.txt, due-icon.txt) into a Windows .ico file of 16-colour images.
# Usage: make-icon.pl MAP.txt OUT.ico
# The map holds one block per image: a line "size N", then N rows of N characters, each a
# hex digit naming a colour of the standard 16-colour palette or "." for a transparent pixel.
use strict;
use warnings;

my ($in, $out) = @ARGV;
die "usage: $0 MAP.txt OUT.ico\n" unless defined $out;

# The standard Windows 16-colour palette, as blue, green, red, reserved.
my @palette = (
    [0,0,0], [0x80,0,0], [0,0x80,0], [0x80,0x80,0], [0,0,0x80], [0x80,0,0x80], [0,0x80,0x80], [0xC0,0xC0,0xC0],
    [0x80,0x80,0x80], [0xFF,0,0], [0,0xFF,0], [0xFF,0xFF,0], [0,0,0xFF], [0xFF,0,0xFF], [0,0xFF,0xFF], [0xFF,0xFF,0xFF],
);

open my $fh, '<', $in or die "$in: $!\n";
my (@images, $cur);
while (my $line = <$fh>) {
    $line =~ s/\s+$//;
    next if $line =~ /^#/ || $line eq '';
    if ($line =~ /^size (\d+)$/) {
        $cur = { size => $1, rows => [] };
        push @images, $cur;
        next;
    }
    die "$in: pixel row before any size line\n" unless $cur;
    die "$in: row '$line' is not $cur->{size} characters of 0-9, a-f or .\n"
        unless length($line) == $cur->{size} && $line =~ /^[0-9a-f.]+$/;
    push @{$cur->{rows}}, $line;
}
close $fh;
die "$in: no images\n" unless @images;

my @blobs;
for my $img (@images) {
    my $n = $img->{size};
    die "$in: image of size $n has " . scalar(@{$img->{rows}}) . " rows\n" unless @{$img->{rows}} == $n;
    my $xor_stride = int(($n * 4 + 31) / 32) * 4;
    my $and_stride = int(($n + 31) / 32) * 4;
    my ($xor, $and) = ('', '');
    for my $row (reverse @{$img->{rows}}) {          # bitmaps are stored bottom-up
        my @px = split //, $row;
        my ($xbits, $abits) = ('', '');
        for my $p (@px) {
            $xbits .= $p eq '.' ? '0000' : sprintf('%04b', hex $p);
            $abits .= $p eq '.' ? '1' : '0';
        }
        $xor .= pack('B*', $xbits) . ("\0" x ($xor_stride - $n / 2));
        my $ab = pack('B*', $abits);
        $and .= $ab . ("\0" x ($and_stride - length $ab));
    }
    my $header = pack('VVVvvVVVVVV', 40, $n, $n * 2, 1, 4, 0, length($xor) + length($and), 0, 0, 16, 0);
    my $pal = join '', map { pack('CCCC', $_->[2], $_->[1], $_->[0], 0) } @palette;
    push @blobs, { size => $n, data => $header . $pal . $xor . $and };
}

my $offset = 6 + 16 * @blobs;
my $dir = pack('vvv', 0, 1, scalar @blobs);
my $body = '';
for my $b (@blobs) {
    $dir .= pack('CCCCvvVV', $b->{size} % 256, $b->{size} % 256, 16, 0, 1, 4, length $b->{data}, $offset);
    $offset += length $b->{data};
    $body .= $b->{data};
}
open my $oh, '>:raw', $out or die "$out: $!\n";
print $oh $dir, $body;
close $oh or die "$out: $!\n";
